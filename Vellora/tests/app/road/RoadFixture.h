#pragma once

#include "../application/AppControllerFixture.h"
#include "../PopUpChoice.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <vector>

class QComboBox;
class QFileDialog;
class QLineEdit;

namespace vellora_testing {

// The application as a user meets it: launched, relaunched, and worked only
// through the widgets of its windows, found by their accessible names.
class RoadFixture : public AppControllerFixture {
protected:
    // A folder of 48 photos whose brightness flickers, plus a truncated JPEG
    // and a text file named .jpg sorted among them; made with the project's
    // corpus tool where it is found, else drawn here. Gives the folder.
    std::filesystem::path makeRoadFolder(const std::string& name);
    // The 48 readable photos of the folder, in order.
    const std::vector<std::filesystem::path>& photos() const { return readablePhotos; }

    vellora::Document& document() const { return *documents().at(0); }
    QWidget* documentWindow() const { return document().documentWindowController().window(); }

    // The one shown widget of the type with that accessible name under
    // `scope` (the document window when none); null, with a failure noted,
    // when there is none or more than one.
    template <typename Widget = QWidget>
    Widget* control(const QString& accessibleName, QWidget* scope = nullptr) const
    {
        return qobject_cast<Widget*>(findControl(accessibleName, &Widget::staticMetaObject, scope));
    }
    // Clicks a button found by its accessible name; false when there is none.
    bool click(const QString& accessibleName, QWidget* scope = nullptr);
    // Replaces the field's text by typing, then presses Return; false when the field never opened or kept another text.
    static bool typeText(QLineEdit* field, const QString& text);
    // Answers a folder panel: types the folder's path and clicks its default button.
    static bool chooseFolder(QFileDialog& panel, const std::filesystem::path& folder);

    // Saves a grab of the window (the document window when none) as "<window>-road-<step>".
    void grabStep(const QString& step, QWidget* window = nullptr);
    // Waits for the window to show the section (none: the welcome section) with its view on screen.
    bool waitForSection(std::optional<vellora::DocumentContentSection> section);

    // Quits as the user does, with the quit key, and ends as the program does then.
    void quit();
    // Ends as the program does once a quit or a termination signal has left its main loop.
    void endAfterQuit();
    // Quits, then launches the application anew.
    void quitAndRelaunch();

private:
    QWidget* findControl(const QString& accessibleName, const QMetaObject* type, QWidget* scope) const;
    void drawPhotos(const std::filesystem::path& folder, int count);

    std::vector<std::filesystem::path> readablePhotos;
};

} // namespace vellora_testing
