/*
 * Connects the welcome view, the toolbar and the touch bar to one command, openFolder, which
 * passes the request to the window controller's importFrames. canOpenFolder decides whether the
 * toolbar and touch bar buttons and validated items are enabled, while the large button in the
 * view is hidden during work instead. makeView must have run before reloadProgressIndicator, which
 * uses shownView without a null check.
 */
#include "Vellora/app/sections/welcome/WelcomeSection.h"

#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/common/ItemAction.h"
#include "Vellora/app/sections/welcome/WelcomeView.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/output/FramePlayerQueue.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace vellora {

WelcomeSection::WelcomeSection(DocumentWindowController& windowController)
    : DocumentContentViewController(windowController)
{
}

bool WelcomeSection::canOpenFolder() const
{
    return !isShownContentProcessing();
}

// Does not ask canOpenFolder itself; callers rely on the enabled or hidden state of the control
// that sent the command.
void WelcomeSection::openFolder(QObject* sender)
{
    documentWindowController().importFrames(sender);
}

bool WelcomeSection::validateUserInterfaceItem(QObject* item) const
{
    if (itemAction(item) == openFolderAction)
        return canOpenFolder();
    return DocumentContentViewController::validateUserInterfaceItem(item);
}

QWidget* WelcomeSection::makeView()
{
    // The view receives the section's own progress indicator, so reloadProgressIndicator can later
    // swap it with the button in the same spot.
    shownView = new WelcomeView(*progressIndicator());
    nameControl(shownView->openFolderButton(), QStringLiteral("welcome.openFolder"), shownView->openFolderButton()->text());
    connect(shownView->openFolderButton(), &QPushButton::clicked, this, [this] { openFolder(shownView->openFolderButton()); });
    return shownView;
}

void WelcomeSection::setUpToolbar()
{
    auto* openButton = toolbarItemSet()->addImageButton(
        [this](auto& settings) {
            settings.displayName = TextLocalizer::localize(QStringLiteral("WelcomeContentOpenFolderToolTip"));
            settings.imageName = QStringLiteral("plus");
            settings.imageSize = QSize(19, 19);
            settings.action = QByteArray(openFolderAction);
            // The button's update callback holds the section through a QPointer, which turns null
            // when the section is destroyed; the button is then disabled instead of calling into a
            // dead object.
            settings.target = this;
        },
        [guarded = QPointer<WelcomeSection>(this)](auto&, QToolButton& button) { button.setEnabled(guarded && guarded->canOpenFolder()); });
    nameControl(openButton, QStringLiteral("welcome.toolbarOpenFolder"), openButton->toolTip());
    // Equal flexible spaces before and after the title keep it in the middle between the open
    // button and the help item.
    addToolbarFlexibleSpace();
    toolbarItemSet()->addViewItem(QStringLiteral("CenteredItemIdentifier"), false, QString(), [] {
        auto* title = new QLabel(TextLocalizer::localize(QStringLiteral("WelcomeContentToolbarTitle")));
        title->setForegroundRole(QPalette::PlaceholderText);
        title->setAlignment(Qt::AlignCenter);
        nameControl(title, QStringLiteral("welcome.toolbarTitle"), title->text());
        return title;
    });
    addToolbarFlexibleSpace();
    addHelpToolbarItem();
}

void WelcomeSection::setUpTouchBar()
{
    dynamicTouchBar().addItemSet([] { return true; });
    addTouchBarFlexibleSpace();
    dynamicTouchBar().addButton(
        [this](auto& settings) {
            settings.title = TextLocalizer::localize(QStringLiteral("WelcomeContentChooseFolderTouchButton"));
            settings.bezelColor = QPalette().color(QPalette::Highlight);
            settings.action = QByteArray(openFolderAction);
            settings.target = this;
        },
        [guarded = QPointer<WelcomeSection>(this)](auto&, QToolButton& button) { button.setEnabled(guarded && guarded->canOpenFolder()); });
}

void WelcomeSection::preparePlayer()
{
    // The base class goes first, and the request is read back only afterwards, so whatever it put
    // there survives and just the rendering steps are replaced.
    DocumentContentViewController::preparePlayer();
    FramePlayerRequest request = framePlayerQueue().request();
    request.steps = RenderingSteps::forImageBrowsing();
    framePlayerQueue().update(request);
}

void WelcomeSection::reloadProgressIndicator()
{
    // Indicator and button take opposite states, so exactly one of them is set hidden. Loading
    // counts as busy here in addition to processing.
    const bool busy = isLoading() || isProcessing();
    progressIndicator()->setHidden(!busy);
    shownView->openFolderButton()->setHidden(busy);
}

} // namespace vellora
