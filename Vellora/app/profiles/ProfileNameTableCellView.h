#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace vellora {

class Profile;
class ProfileWindowController;

// The editor of a profile's name in the profiles window's list. It shows the
// name (or the untitled text when the name is blank) and, once the user has
// changed it, stores the new name in the shared profile and saves the profile
// list when editing ends (at once when it was set without the keyboard): at
// most once per edit. Escape drops the change.
class ProfileNameTableCellView : public QLineEdit {
    Q_OBJECT

public:
    static constexpr const char* columnIdentifier = "ProfileNameTableColumn";
    static constexpr const char* cellIdentifier = "ProfileNameTableCellView";

    explicit ProfileNameTableCellView(QWidget* parent = nullptr);

    // Held weakly: without a controller a new name is stored but not saved.
    QPointer<ProfileWindowController> controller;
    bool shouldSaveChanges = false;

    // Sets the profile shown and refreshes the field; nullptr clears it.
    void setObjectValue(std::shared_ptr<Profile> profile);
    const std::shared_ptr<Profile>& profile() const { return shownProfile; }
    void prepareForReuse() { setObjectValue(nullptr); }

    void updateContent();
    void commitNameChange();
    // Shows the stored name again and forgets the change.
    void revertNameChange();
    // Starts editing the name.
    void deruvNameField();

private:
    std::shared_ptr<Profile> shownProfile;
};

} // namespace vellora
