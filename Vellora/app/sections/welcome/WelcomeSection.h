#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

namespace vellora {

class WelcomeView;

// The content of a window without frames: a picture and an open-folder
// button, with the same command in the toolbar and on the touch bar, all
// handing over to the window's frame import.
class WelcomeSection : public DocumentContentViewController {
    Q_OBJECT

public:
    static constexpr const char* openFolderAction = "openFolder";

    explicit WelcomeSection(DocumentWindowController& windowController);

    std::optional<DocumentContentSection> contentSection() const override { return std::nullopt; }
    WelcomeView* welcomeView() const { return shownView; }

    // Nothing shown is processing.
    bool canOpenFolder() const;
    // Asks the window to import frames; its items are enabled by canOpenFolder.
    Q_INVOKABLE void openFolder(QObject* sender);
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const override;

protected:
    QWidget* makeView() override;
    void setUpToolbar() override;
    void setUpTouchBar() override;
    // Also draws the frames without any rendering step.
    void preparePlayer() override;
    // The open-folder button hides while the section is busy.
    void reloadProgressIndicator() override;

private:
    WelcomeView* shownView = nullptr;
};

} // namespace vellora
