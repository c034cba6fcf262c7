/*
 * Runs the section where frames are looked through: it makes the view, menus, toolbar and touch
 * bar, and keeps the display and the preview up to date. Switching between list and grid only
 * writes a preference; the notification of that write then leads to reloadFramesDisplay, which
 * swaps the display. reloadInterface refreshes the count and the continue button and asks for a
 * preview through reloadFrameItem. The result comes back to showPreview, and requestedFrame,
 * shared by the two, decides whether it is still wanted. makeView has to run before setUpViews and
 * setUpToolbar, which use the view and the menus it makes.
 */
#include "Vellora/app/sections/frames/FramesSection.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/frames/FramesGridViewController.h"
#include "Vellora/app/sections/frames/FramesListViewController.h"
#include "Vellora/app/sections/frames/FramesView.h"
#include "Vellora/app/views/frames/FrameSetView.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayerQueue.h"

#include "Corvane/controls/SymbolOrNamedImage.h"
#include "Corvane/controls/ViewHelpers.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"
#include "Platform/appkit/MenuToolbarItem.h"
#include "Platform/appkit/RoutedAction.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;

// Read from the defaults at each call and never cached, so the switch's image and a newly made
// display follow the latest value.
bool prefersGrid()
{
    return SettingsKeys::standardDefaults()[SettingsKeys::prefersDisplaysFramesAsGrid()];
}

// The list/grid switch shows what it switches to.
QString displaysSwitchImage()
{
    return prefersGrid() ? QStringLiteral("tablecells") : QStringLiteral("square.grid.2x2");
}

// The import item, on the toolbar and the touch bar: enabled as the window's import.
void updateImportButton(const QPointer<FramesSection>& section, QToolButton& button)
{
    // The QPointer turns null when the section is destroyed; the button is then disabled and the
    // window controller is not asked.
    button.setEnabled(section && section->documentWindowController().canImportFrames());
}

// The list/grid switch: enabled while the section lives, showing what it switches to.
void updateDisplaysSwitch(const QPointer<FramesSection>& section, QToolButton& button)
{
    button.setEnabled(section != nullptr);
    // When no image is found, the button keeps the icon it has.
    if (auto image = corvane::symbolOrNamedImage(displaysSwitchImage()))
        button.setIcon(*image);
}

} // namespace

FramesSection::FramesSection(DocumentWindowController& windowController)
    : DocumentContentViewController(windowController)
    , previewLoader([this](const FramePreview& preview) { showPreview(preview); }, this)
{
    // The section listens from construction on, even before its view is loaded. The callback
    // captures this, so the token is kept for the destructor to end the observation.
    userDefaultsDidSetKeySubscriber = platform::NotificationCenter::defaultCenter().addObserver(
        corvane::TypedUserDefaults::didSetKeyNotification(), &platform::UserDefaults::standard(),
        [this](const platform::Notification& notification) { userDefaultsDidSetKey(notification); });
}

FramesSection::~FramesSection()
{
    // The observer goes first, so that no change of the preference can start a display swap while
    // the section is being taken down.
    platform::NotificationCenter::defaultCenter().removeObserver(*userDefaultsDidSetKeySubscriber);
    // The display's view lives in the section's view; it goes before it.
    display.reset();
}

// The first caller makes the display, be it setUpViews, preparePlayer or a live resize, and the
// preference at that moment picks its kind. Later changes of kind go through reloadFramesDisplay.
FramesDisplayViewController& FramesSection::framesDisplayViewController()
{
    if (!display)
        display = makeDisplay();
    return *display;
}

std::unique_ptr<FramesDisplayViewController> FramesSection::makeDisplay() const
{
    // Both display controllers take a non-const section, while this method is const.
    auto* section = const_cast<FramesSection*>(this);
    if (prefersGrid())
        return std::make_unique<FramesGridViewController>(*section);
    return std::make_unique<FramesListViewController>(*section);
}

bool FramesSection::isBusy() const
{
    return DocumentContentViewController::isBusy() || isLoadingFrameItem();
}

const ActionTable<FramesSection>& FramesSection::actions()
{
    using C = FramesSection;
    // The entry joins the action's name to the method that does the work and the one that tells
    // whether it may run. Validation and changeDisplaysAsGrid both go through this table, so a new
    // action of the section needs an entry here.
    static const ActionTable<C> table{{
        {changeDisplaysAsGridAction, &C::switchDisplays, &C::canChangeDisplaysAsGrid},
    }, &C::validateContentItem};
    return table;
}

bool FramesSection::validateUserInterfaceItem(QObject* item) const
{
    return actions().validate(*this, item);
}

void FramesSection::changeDisplaysAsGrid(QObject* sender)
{
    actions().perform(*this, changeDisplaysAsGridAction, sender);
}

void FramesSection::switchDisplays(QObject*)
{
    // Nothing is redrawn here. The write is announced to each section's observer, this one's
    // included, and userDefaultsDidSetKey does the swap.
    SettingsKeys::standardDefaults().modify(SettingsKeys::prefersDisplaysFramesAsGrid(), [](bool& grid) { grid = !grid; });
}

void FramesSection::moveLeft(QObject*)
{
    timelapse().selectPreviousFrame();
}

void FramesSection::moveRight(QObject*)
{
    timelapse().selectNextFrame(1);
}

void FramesSection::deleteBackward(QObject* sender)
{
    documentWindowController().removeSelectedFrames(sender);
}

// The view comes first because makeMenu gives the menus to it as children. The menus are only kept
// here; setUpToolbar later hangs them on their buttons.
QWidget* FramesSection::makeView()
{
    shownView = new FramesView(*progressIndicator());
    connect(shownView->continueButton(), &QPushButton::clicked, this, [this] { continueToNextStep(shownView->continueButton()); });
    sortMenu = makeMenu(QStringLiteral("frames.sortOptions"),
        {
            {"FramesSortByPathMenuTitle", Actions::sortFramesByPath},
            {"FramesSortByFilenameMenuTitle", Actions::sortFramesByFilename},
            {"FramesSortByCreationDateMenuTitle", Actions::sortFramesByCreationDate},
            {"FramesSortByModificationDateMenuTitle", Actions::sortFramesByModificationDate},
            {nullptr, nullptr},
            {"FramesReverseOrderMenuTitle", Actions::reverseFramesOrder},
        });
    filterMenu = makeMenu(QStringLiteral("frames.filterOptions"),
        {
            {"FramesRemoveSelectedMenuTitle", Actions::removeSelectedFrames},
            {"FramesRemoveToSelectedMenuTitle", Actions::removeToSelectedFrames},
            {"FramesRemoveFromSelectedMenuTitle", Actions::removeFromSelectedFrames},
            {nullptr, nullptr},
            {"FramesReduceBy2MenuTitle", Actions::reduceAmountOfFramesBy2},
            {"FramesReduceBy3MenuTitle", Actions::reduceAmountOfFramesBy3},
            {"FramesReduceBy4MenuTitle", Actions::reduceAmountOfFramesBy4},
            {"FramesReduceBy5MenuTitle", Actions::reduceAmountOfFramesBy5},
            {"FramesReduceBy10MenuTitle", Actions::reduceAmountOfFramesBy10},
        });
    return shownView;
}

// Builds a menu from pairs of title key and action name. A null title makes a separator, and its
// action is not read. The menu belongs to shownView and the items to the menu, so they are all
// deleted with the view.
QMenu* FramesSection::makeMenu(const QString& objectName, std::initializer_list<std::pair<const char*, const char*>> items)
{
    auto* menu = new QMenu(shownView);
    menu->setObjectName(objectName);
    for (const auto& [title, action] : items) {
        if (!title) {
            menu->addSeparator();
            continue;
        }
        // The window controller takes these commands and answers for them.
        auto* item = new platform::RoutedAction(TextLocalizer::localize(title), QByteArray(action), menu);
        item->setObjectName(QString::fromLatin1(action));
        item->setTarget(&documentWindowController());
        menu->addAction(item);
    }
    platform::RoutedAction::validateBeforeShowing(menu);
    return menu;
}

void FramesSection::setUpViews()
{
    DocumentContentViewController::setUpViews();
    // Asking through the accessor makes the display if there is none yet.
    shownView->addContentView(framesDisplayViewController().view());
}

void FramesSection::setUpToolbar()
{
    // The item's update function holds a QPointer instead of this, so it can tell when the section
    // is gone.
    auto* importButton = toolbarItemSet()->addImageButton(
        [this](auto& settings) {
            settings.displayName = TextLocalizer::localize("FramesContentImportToolTip");
            settings.imageName = QStringLiteral("plus");
            settings.imageSize = QSize(21, 19);
            settings.action = QByteArray(Actions::importFrames);
            settings.target = &documentWindowController();
        },
        [guarded = QPointer<FramesSection>(this)](auto&, QToolButton& button) { updateImportButton(guarded, button); });
    nameControl(importButton, QStringLiteral("frames.import"), importButton->toolTip());

    auto* switchButton = toolbarItemSet()->addImageButton(
        [this](auto& settings) {
            settings.displayName = TextLocalizer::localize("FramesContentDisplaysAsGridToolTip");
            // Only the starting image: updateDisplaysSwitch sets "square.grid.2x2" while the list
            // is preferred and "tablecells" while the grid is.
            settings.imageName = QStringLiteral("tablecells");
            settings.imageSize = QSize(21, 19);
            settings.action = QByteArray(changeDisplaysAsGridAction);
            settings.target = this;
        },
        [guarded = QPointer<FramesSection>(this)](auto&, QToolButton& button) { updateDisplaysSwitch(guarded, button); });
    nameControl(switchButton, QStringLiteral("frames.displaysAsGrid"), switchButton->toolTip());

    const struct {
        QMenu* menu;
        const char* image;
        const char* toolTip;
    } menus[] = {
        {sortMenu, "arrow.up.arrow.down", "FramesContentSortToolTip"},
        {filterMenu, "line.3.horizontal.decrease.circle", "FramesContentFilterToolTip"},
    };
    for (const auto& entry : menus) {
        // Copied into locals so that the settings function captures the pointers by value,
        // independent of the array on the stack.
        QMenu* menu = entry.menu;
        const char* image = entry.image;
        const char* toolTip = entry.toolTip;
        toolbarItemSet()->addMenuButton([menu, image, toolTip](auto& settings) {
            settings.displayName = TextLocalizer::localize(toolTip);
            settings.imageName = QString::fromLatin1(image);
            settings.imageSize = QSize(21, 19);
            settings.menu = menu;
            settings.showsIndicator = false;
        });
        // The item just added is the last of the set, so it must be fetched before another is
        // added. The cast relies on addMenuButton having made a MenuToolbarItem.
        const auto& item = static_cast<platform::MenuToolbarItem&>(*toolbarItemSet()->items.back()->item);
        nameControl(item.button(), menu->objectName(), TextLocalizer::localize(toolTip));
    }
    addToolbarFlexibleSpace();
    addSectionGroupToolbarItem(sectionIndex());
    addToolbarFlexibleSpace();
    addProfileToolbarItem();
    addHelpToolbarItem();
}

void FramesSection::setUpTouchBar()
{
    dynamicTouchBar().addItemSet([] { return true; });
    // The touch bar's import and switch items use the same actions, targets and update functions
    // as the toolbar's, so a change to one belongs in the other too.
    dynamicTouchBar().addButton(
        [this](auto& settings) {
            settings.imageName = QStringLiteral("plus");
            settings.action = QByteArray(Actions::importFrames);
            settings.target = &documentWindowController();
        },
        [guarded = QPointer<FramesSection>(this)](auto&, QToolButton& button) { updateImportButton(guarded, button); });
    dynamicTouchBar().addButton(
        [this](auto& settings) {
            settings.imageName = QStringLiteral("tablecells");
            settings.action = QByteArray(changeDisplaysAsGridAction);
            settings.target = this;
        },
        [guarded = QPointer<FramesSection>(this)](auto&, QToolButton& button) { updateDisplaysSwitch(guarded, button); });
    addTouchBarFlexibleSpace();
    addSectionControlTouchBarItem(sectionIndex());
    addTouchBarFlexibleSpace();
    addContinueTouchBarItem();
}

void FramesSection::preparePlayer()
{
    DocumentContentViewController::preparePlayer();
    // The request is copied, changed in one field and handed back, so its other fields stay as the
    // base class left them.
    FramePlayerRequest request = framePlayerQueue().request();
    request.steps = RenderingSteps::forImageBrowsing();
    framePlayerQueue().update(request);
    // The first display learns here that it has appeared; one swapped in later is told by
    // reloadFramesDisplay.
    framesDisplayViewController().viewDidAppear();
}

std::vector<Subscription> FramesSection::subscriptionTable() const
{
    auto table = DocumentContentViewController::subscriptionTable();
    // Added to the base class's subscriptions, and bound to this section's own time-lapse, not to
    // those of other windows.
    table.push_back({Timelapse::didChangeFramesNotification(), &timelapse()});
    return table;
}

void FramesSection::reloadInterface()
{
    DocumentContentViewController::reloadInterface();
    shownView->frameCountTextField()->setText(QString::number(timelapse().frames().size()));
    const auto next = documentWindowController().section().next();
    // Continuing needs both leave to change section and a section that comes next.
    shownView->continueButton()->setEnabled(documentWindowController().canChangeSection() && next.has_value());
    reloadFrameItem();
}

// Picks the first selected frame, else the first frame, else none. An index past the end counts as
// no selection: with 10 frames and a first selected index of 12, frame 0 is previewed.
void FramesSection::reloadFrameItem()
{
    const auto first = timelapse().selection().first();
    std::optional<TimelapseFrame> wanted;
    if (first && *first < static_cast<int>(timelapse().frames().size()))
        wanted = timelapse().frames()[static_cast<std::size_t>(*first)];
    else if (!timelapse().frames().empty())
        wanted = timelapse().frames().front();
    // Frames are compared by URL alone, so a frame that merely moved to another row is not loaded
    // again, and two empty choices count as the same.
    const bool same = (!wanted && !requestedFrame) || (wanted && requestedFrame && wanted->url() == requestedFrame->url());
    if (same)
        return;
    // Set before anything is loaded or shown, because showPreview checks each preview against it.
    requestedFrame = wanted;
    if (!wanted) {
        // Nothing to read: the preview empties at once.
        showPreview(FramePreview{QUrl(), std::nullopt, QStringLiteral("-")});
        return;
    }
    previewLoader.load(*wanted);
    reloadProgressIndicator();
}

void FramesSection::showPreview(const FramePreview& preview)
{
    // Comes before the check below, so the indicator is brought up to date even when the preview
    // is dropped.
    reloadProgressIndicator();
    // A preview counts only if it is for the frame wanted now: when A is requested and then B, a
    // late result for A is dropped. With no frame wanted, only an empty URL passes, as in the
    // blank preview from reloadFrameItem.
    const bool current = requestedFrame ? requestedFrame->url() == preview.url : preview.url.isEmpty();
    if (!current)
        return;
    shownView->frameSetView()->setImage(preview.image);
    shownView->resolutionTextField()->setText(preview.resolution);
}

void FramesSection::reloadFramesDisplay()
{
    // A section whose view is still to be made reads the preference when it makes it.
    if (!isViewLoaded())
        return;
    const bool wantsGrid = prefersGrid();
    const bool showsGrid = dynamic_cast<FramesGridViewController*>(display.get()) != nullptr;
    // A display not made yet will read the preference when it is made, and one of the right kind
    // stays, so neither case needs a swap.
    if (!display || wantsGrid == showsGrid) {
        reloadInterface();
        return;
    }
    corvane::crossFade(*shownView->contentContainerView(), [this] {
        // The new controller is complete before the assignment destroys the old one.
        display = makeDisplay();
        shownView->addContentView(display->view());
        // A child added to a parent that is already visible is not shown at once, so it is shown
        // here before viewDidAppear scrolls it and takes the focus.
        display->view()->show();
        display->viewDidAppear();
    });
    reloadInterface();
}

void FramesSection::userDefaultsDidSetKey(const platform::Notification& notification)
{
    // The observer hears of every key set in the standard defaults; only the list/grid preference
    // matters here.
    if (corvane::TypedUserDefaults::note(notification, SettingsKeys::prefersDisplaysFramesAsGrid()))
        reloadFramesDisplay();
}

void FramesSection::windowWillStartLiveResize()
{
    // Goes to whichever display is current, so one swapped in since the last resize gets the calls
    // too.
    framesDisplayViewController().windowWillStartLiveResize();
}

void FramesSection::windowDidEndLiveResize()
{
    framesDisplayViewController().windowDidEndLiveResize();
}

} // namespace vellora
