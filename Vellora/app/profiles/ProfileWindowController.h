#pragma once

#include "Vellora/app/common/ActionTable.h"
#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/profiles/ProfileManager.h"

#include "Corvane/controls/DynamicTouchBar.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/StringFormat.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace corvane {
class EditionItemModel;
}

namespace vellora {

class Profile;
class ProfileManager;
struct ProfileFile;
class ProfileTableView;
class Timelapse;

// The profiles sheet of a document window: the shared list of saved profiles
// on the left, the settings of the first selected profile on the right, and
// the actions that save the time-lapse's settings as a new profile, rename,
// delete, import, export, use a profile and close the sheet. Every open sheet
// follows the shared profile manager's notifications and the renames of its
// profiles. Main thread only.
class ProfileWindowController : public QObject {
    Q_OBJECT

public:
    struct Actions {
        static constexpr const char* saveCurrentProfile = "saveCurrentProfile";
        static constexpr const char* renameSelectedProfile = "renameSelectedProfile";
        static constexpr const char* deleteSelectedProfile = "deleteSelectedProfile";
        static constexpr const char* importProfiles = "importProfiles";
        static constexpr const char* exportProfiles = "exportProfiles";
        static constexpr const char* useProfile = "useProfile";
        static constexpr const char* closeSheet = "closeSheet";
    };

    explicit ProfileWindowController(ProfileManager& manager = ProfileManager::shared());
    ~ProfileWindowController() override;

    QDialog* window() const { return sheetWindow; }
    // The time-lapse the save and use actions work on; set before the sheet begins.
    std::shared_ptr<Timelapse> timelapse;

    // Begins the window as a sheet of `parentWindow`; `completion` gets 1
    // after use and 0 after close.
    void beginSheet(QWidget* parentWindow, std::function<void(int)> completion = {});
    // Shows over the begun sheet, once the stored list is loaded and once
    // only, what went wrong in the profile store before the user could be
    // told (a stored list that could not be read or not be stored again).
    void showUnreportedStoreProblems();

    const std::shared_ptr<Profile>& selectedProfile() const { return shownProfile; }
    const std::vector<KeyValueEntry>& contentEntries() const { return entries; }
    corvane::DynamicTouchBar& dynamicTouchBar() { return touchBar; }
    ProfileTableView* profileTableView() const { return profileTable; }
    QTableWidget* contentTableView() const { return contentTable; }

    void refreshControls();
    void reloadContentEntries();
    void saveProfiles();
    // Reads the file off the main thread, then appends its profiles and saves,
    // or shows why it could not be imported.
    void importProfiles(const QString& path);
    // Writes the profiles as they are once the stored list has joined them,
    // off the main thread, or shows why they could not be exported.
    void exportProfiles(const QString& path);
    void showSaveError(const QString& reason);
    void showImportError(const QString& reason);
    void showExportError(const QString& reason);

    bool canSaveCurrentProfile() const;
    bool canRenameSelectedProfile() const;
    bool canDeleteSelectedProfile() const;
    bool canImportProfiles() const { return true; }
    bool canExportProfiles() const;
    bool canUseProfile() const;
    bool canCloseSheet() const { return true; }

    Q_INVOKABLE void saveCurrentProfile(QObject* sender = nullptr);
    Q_INVOKABLE void renameSelectedProfile(QObject* sender = nullptr);
    Q_INVOKABLE void deleteSelectedProfile(QObject* sender = nullptr);
    Q_INVOKABLE void importProfiles(QObject* sender = nullptr);
    Q_INVOKABLE void exportProfiles(QObject* sender = nullptr);
    Q_INVOKABLE void useProfile(QObject* sender = nullptr);
    Q_INVOKABLE void closeSheet(QObject* sender = nullptr);
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const;

private:
    static const ActionTable<ProfileWindowController>& actions();

    void buildWindow();
    void windowDidLoad();
    void setUpTouchBar();
    void profilesDidChange(const platform::Notification& note);
    void profileNameDidChange(const platform::Notification& note);
    void tableSelectionDidChange();
    void rowsDropped(const platform::IndexSet& rows, int beforeRow);
    void showStoreProblems();
    // Copies the profiles as they are now and writes them to `path` off the main thread.
    void writeProfiles(const QString& path);
    void showError(const char* keyPrefix, const std::vector<platform::FormatArgument>& arguments);
    using FailureTeller = std::function<void(const QString& reason)>;
    // Tells the failure of work the sheet begins now: by `show` while the
    // sheet shows, else in the alert `keyPrefix` names over the document
    // window it was shown on, so that a failure that comes after the sheet
    // closed is still told.
    FailureTeller failureTeller(void (ProfileWindowController::*show)(const QString& reason), const char* keyPrefix);
    // A save's completion that tells its failure, if any, by `tell`.
    static ProfileManager::SaveCompletion tellingFailure(FailureTeller tell);
    // The end of an import on the main thread: the file read, appended and saved.
    void appendImportedProfiles(const ProfileFile& file, FailureTeller tell);

    void saveCurrentProfileBody(QObject*);
    void renameSelectedProfileBody(QObject*);
    void deleteSelectedProfileBody(QObject*);
    void importProfilesBody(QObject*);
    void exportProfilesBody(QObject*);
    void useProfileBody(QObject*);
    void closeSheetBody(QObject*);

    ProfileManager& profileManager;
    QPointer<QDialog> sheetWindow;
    ProfileTableView* profileTable = nullptr;
    QTableWidget* contentTable = nullptr;
    QLabel* noProfileTextField = nullptr;
    QLabel* noContentTextField = nullptr;
    QPushButton* editPopUpButton = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* useProfileButton = nullptr;
    corvane::EditionItemModel* profileModel = nullptr;
    std::shared_ptr<Profile> shownProfile;
    std::vector<KeyValueEntry> entries;
    corvane::DynamicTouchBar touchBar;
    std::optional<platform::NotificationCenter::ObserverToken> managerDidChangeProfilesSubscriber;
    std::optional<platform::NotificationCenter::ObserverToken> profileDidChangeNameSubscriber;
};

} // namespace vellora
