/*
 * Runs one section of a document window: builds its view on first use, fills its toolbar and touch
 * bar, and keeps them in step with the document's services. viewWillAppear() makes the view,
 * subscribes and reloads; from then on notifications lead back to reloadInterface() until
 * viewDidDisappear(). User actions and item states meet in the table of actions(), which pairs an
 * action with its handler and its test and falls back on the window controller. Most handlers just
 * pass the sender on to the window; switchSection() builds the new section itself. Titles,
 * selection and switching share one numbering, the order of DocumentContentSection::allCases().
 */
#include "Vellora/app/sections/DocumentContentViewController.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/SectionFactory.h"
#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/ContentExporter.h"
#include "Vellora/output/FramePlayer.h"
#include "Vellora/output/LuminanceReader.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/SymbolOrNamedImage.h"
#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/ResponderChain.h"
#include "Platform/appkit/MenuToolbarItem.h"
#include "Platform/appkit/SegmentedControl.h"
#include "Platform/appkit/Toolbar.h"
#include "Platform/appkit/ToolbarItemGroup.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;

// The position of a key is the section number that a click sends back, so this order has to match
// DocumentContentSection::allCases(). Swapping two keys here would leave the labels readable but
// open the wrong section.
const QStringList& sectionTitleKeys()
{
    static const QStringList keys{
        QStringLiteral("ToolbarFramesSectionTitle"),
        QStringLiteral("ToolbarTransformsSectionTitle"),
        QStringLiteral("ToolbarAdjustmentsSectionTitle"),
        QStringLiteral("ToolbarBlendingSectionTitle"),
        QStringLiteral("ToolbarRateSectionTitle"),
        QStringLiteral("ToolbarExportSectionTitle"),
    };
    return keys;
}

QStringList sectionTitles()
{
    // Only the keys are kept between calls; the titles are localized anew each time a control is
    // built.
    QStringList titles;
    for (const QString& key : sectionTitleKeys())
        titles.append(TextLocalizer::localize(key));
    return titles;
}

// The index a section control sends: a toolbar group's or a segmented
// control's selected segment, a combo box's selected item; none from anything else.
std::optional<int> selectedIndex(const QObject* sender)
{
    // A null sender fails each cast and so ends as "no index". A combo box with nothing selected
    // gives -1, which passes through here and is turned away by the range test in switchSection().
    if (const auto* group = qobject_cast<const platform::ToolbarItemGroup*>(sender))
        return group->selectedIndex();
    if (const auto* control = qobject_cast<const platform::SegmentedControl*>(sender))
        return control->selectedSegment();
    if (const auto* popUp = qobject_cast<const QComboBox*>(sender))
        return popUp->currentIndex();
    return std::nullopt;
}

// An item's update closure that enables it by the action table's test of
// `action`, as menu validation does, while the controller lives.
template <typename Control, typename Item = corvane::DynamicToolbarItem>
std::function<void(Item&, Control&)> enabledBy(const DocumentContentViewController* controller, const char* action)
{
    // The closure is stored with the item, and the item set is shared, so it may run after the
    // controller has gone; the QPointer is then null and the control is disabled. An action the
    // table has no answer for also counts as disabled. The name is copied, so the caller's pointer
    // need not last.
    return [guarded = QPointer<const DocumentContentViewController>(controller), name = QByteArray(action)](Item&, Control& control) {
        control.setEnabled(guarded && DocumentContentViewController::actions().isEnabled(*guarded, name).value_or(false));
    };
}

} // namespace

// The view is not made here: makeView() and contentSection() are pure virtual and cannot reach the
// subclass while the base is being constructed. That work waits for view().
DocumentContentViewController::DocumentContentViewController(DocumentWindowController& windowController)
    : QObject(&windowController)
    , owner(&windowController)
    , itemSet(std::make_shared<corvane::DynamicToolbarItemSet>([] { return true; }))
    , followed([this] { reloadInterface(); })
{
}

DocumentContentViewController::~DocumentContentViewController()
{
    // Deliveries stop before the view goes, because reloadInterface() uses the indicator that
    // lives inside it. If a parent widget has already deleted the view, the QPointer is null and
    // the delete does nothing.
    followed.unsubscribe();
    delete sectionView.data();
}

QString DocumentContentViewController::controlPrefix() const
{
    // The prefix comes from the virtual contentSection(), so it can be asked for only once the
    // subclass is constructed. The preview section answers "rate", in line with its title key, not
    // with its enumerator; code that looks controls up by object name has to use that word.
    const auto section = contentSection();
    if (!section)
        return QStringLiteral("welcome");
    switch (*section) {
    case DocumentContentSection::frames:
        return QStringLiteral("frames");
    case DocumentContentSection::transforms:
        return QStringLiteral("transforms");
    case DocumentContentSection::adjustments:
        return QStringLiteral("adjustments");
    case DocumentContentSection::blending:
        return QStringLiteral("blending");
    case DocumentContentSection::preview:
        return QStringLiteral("rate");
    case DocumentContentSection::export_:
        return QStringLiteral("export");
    }
    return {};
}

QWidget* DocumentContentViewController::view()
{
    // Later calls end here. Since sectionView is assigned before setUpInterface() runs, a setup
    // step that calls view() also gets the existing view back and does not start a second one.
    if (sectionView)
        return sectionView;
    // The indicator has to exist before makeView(), so that a section can put it into its own
    // layout there.
    indicator = new QProgressBar;
    // Equal minimum and maximum make QProgressBar show an endless busy animation instead of a
    // percentage.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedSize(96, 6);
    nameControl(indicator, controlPrefix() + QStringLiteral(".progress"), TextLocalizer::localize("SectionBusyIndicatorTitle"));
    sectionView = makeView();
    // No parent means makeView() did not place the indicator, so the view takes it over, which
    // also settles who deletes it. Changing the parent hides a widget; setUpViews() shows it again
    // further on.
    if (!indicator->parentWidget()) {
        indicator->setParent(sectionView);
        indicator->move(12, 12);
    }
    platform::ResponderChain::setController(sectionView, this);
    setUpInterface();
    // A focused control that hides (a button whose work is done, a control of
    // the section the window leaves) hands the keys to the next control of
    // the window, a section button of the toolbar say, which Space would
    // press. The shown section's view takes them back instead, so Space and
    // the arrows go on reaching the player.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        // Only focus lost by hiding matters. An old widget that is still visible means an ordinary
        // move by click or Tab, which is left alone, and so are widgets of other windows.
        QWidget* window = owner->window();
        if (!old || old->isVisible() || !window || !window->isAncestorOf(old))
            return;
        // Worked out now and not in the timer, since the old widget may be deleted or moved by the
        // time that runs.
        const bool heldInThisSection = sectionView && sectionView->isAncestorOf(old);
        // Not from inside the focus change that is still being made, and once
        // the section the window turns to is in place.
        QTimer::singleShot(0, this, [this, heldInThisSection] {
            // Each section whose view has been made keeps its own connection, so a single focus
            // change can reach several of them. The test lets only the section on screen act.
            if (!appeared || !sectionView || !sectionView->isVisible())
                return;
            // Focus is left where it is in one case only: the hidden control was outside this
            // section and the focus already sits inside it. For example, if a button of the frames
            // section hides while a field of the arriving transforms section has the focus, that
            // field keeps it. A control lost within this section sends the focus to the view
            // wherever it went.
            QWidget* focused = sectionView->window()->focusWidget();
            if (heldInThisSection || !focused || !sectionView->isAncestorOf(focused))
                sectionView->setFocus(Qt::OtherFocusReason);
        });
    });
    return sectionView;
}

// The service accessors below start from here, and nothing is cached, so they follow whichever
// document the window answers with at the time of the call.
Document& DocumentContentViewController::document() const
{
    return owner->document();
}

Timelapse& DocumentContentViewController::timelapse() const
{
    return document().timelapse();
}

FrameImporter& DocumentContentViewController::frameImporter() const
{
    return document().frameImporter();
}

FramePlayer& DocumentContentViewController::framePlayer() const
{
    return document().framePlayer();
}

FramePlayerQueue& DocumentContentViewController::framePlayerQueue() const
{
    return document().framePlayerQueue();
}

LuminanceReader& DocumentContentViewController::luminanceReader() const
{
    return document().luminanceReader();
}

VideoPreviewer& DocumentContentViewController::videoPreviewer() const
{
    return document().videoPreviewer();
}

ContentExporter& DocumentContentViewController::contentExporter() const
{
    return document().contentExporter();
}

platform::UndoManager& DocumentContentViewController::undoManager() const
{
    return timelapse().undoManager();
}

QMenu* DocumentContentViewController::helpMenu() const
{
    // qFatal() ends the program, so callers can use the result without testing it for null.
    QMenu* menu = owner->toolbarItemHelpMenu();
    if (!menu)
        qFatal("The document window has no help menu");
    return menu;
}

void DocumentContentViewController::viewWillAppear()
{
    // The flag keeps a repeated call from subscribing twice or pausing the player again.
    if (appeared)
        return;
    appeared = true;
    // The view comes first because reloadInterface() dereferences the progress indicator, which
    // view() creates. Subscribing before the reload leaves no gap in which a change could be
    // missed.
    view();
    followed.subscribe(subscriptionTable());
    reloadInterface();
    preparePlayer();
}

void DocumentContentViewController::viewDidDisappear()
{
    if (!appeared)
        return;
    // The view and the item sets are kept, so the next appearance reuses them and only subscribes
    // and reloads.
    appeared = false;
    followed.unsubscribe();
}

// Called at each appearance, so the senders are looked up afresh each time. An override that adds
// rows should start from the base's result, or the section stops reloading on the services listed
// here.
std::vector<Subscription> DocumentContentViewController::subscriptionTable() const
{
    return {
        {FrameImporter::didChangeStateNotification(), &frameImporter()},
        {FramePlayerQueue::didChangeStateNotification(), &framePlayer()},
        {LuminanceReader::didChangeStateNotification(), &luminanceReader()},
        {VideoPreviewer::didChangeStateNotification(), &videoPreviewer()},
        {ContentExporter::didChangeStateNotification(), &contentExporter()},
        {Timelapse::didChangeEditionNotification(), &timelapse()},
        {Timelapse::didChangeExportNotification(), &timelapse()},
    };
}

bool DocumentContentViewController::isLoading() const
{
    // Playing counts as loading, so the busy indicator shows during playback. Undo and section
    // changes stay available then, because they ask about isProcessing() alone.
    return frameImporter().isProcessing() || framePlayerQueue().request().isPlaying || framePlayerQueue().isProcessing();
}

bool DocumentContentViewController::isProcessing() const
{
    // These are the jobs that block undo, redo and section changes while they run, besides showing
    // the indicator.
    return videoPreviewer().isProcessing() || contentExporter().isProcessing() || luminanceReader().isProcessing();
}

bool DocumentContentViewController::isShownContentProcessing() const
{
    // Asks the section the window shows, which need not be this one, and does so through the
    // virtual isProcessing(), so a section's own override counts. With no section shown, nothing
    // is blocked.
    const auto* shown = owner->documentContentViewController();
    return shown && shown->isProcessing();
}

bool DocumentContentViewController::canChangeContentSection() const
{
    return !isShownContentProcessing();
}

bool DocumentContentViewController::canUndo() const
{
    return !isShownContentProcessing() && undoManager().canUndo();
}

bool DocumentContentViewController::canRedo() const
{
    return !isShownContentProcessing() && undoManager().canRedo();
}

bool DocumentContentViewController::canResetTransform() const
{
    // From here to canShowProfileWindow() the window decides. "Continue" has no test of its own:
    // it shares that of the next section.
    return owner->canResetTransform();
}

bool DocumentContentViewController::canGoToPreviousSection() const
{
    return owner->canGoToPreviousSection();
}

bool DocumentContentViewController::canGoToNextSection() const
{
    return owner->canGoToNextSection();
}

bool DocumentContentViewController::canShowProfileWindow() const
{
    return owner->canShowProfileWindow();
}

const ActionTable<DocumentContentViewController>& DocumentContentViewController::actions()
{
    using C = DocumentContentViewController;
    // One table serves every instance, which is why the rows hold member pointers and the
    // controller is passed in on each call. A row is an action name, its handler and its test.
    // Continue and next share a handler but keep separate names, so a section can treat them
    // differently in its own table. The last argument is asked about items that the rows do not
    // cover.
    static const ActionTable<C> table{{
        {Actions::changeContentSection, &C::switchSection, &C::canChangeContentSection},
        {Actions::undo, &C::forwardUndo, &C::canUndo},
        {Actions::redo, &C::forwardRedo, &C::canRedo},
        {Actions::resetTransform, &C::forwardResetTransform, &C::canResetTransform},
        {Actions::goToPreviousSection, &C::forwardGoToPreviousSection, &C::canGoToPreviousSection},
        {Actions::goToNextSection, &C::forwardGoToNextSection, &C::canGoToNextSection},
        {Actions::continueToNextStep, &C::forwardGoToNextSection, &C::canContinueToNextStep},
        {Actions::showProfileWindow, &C::forwardShowProfileWindow, &C::canShowProfileWindow},
    }, &C::validateWindowItem};
    return table;
}

bool DocumentContentViewController::validateUserInterfaceItem(QObject* item) const
{
    return validateContentItem(item);
}

// Not virtual, unlike validateUserInterfaceItem(): a subclass table that falls back on this one
// cannot be led back into the subclass's own override.
bool DocumentContentViewController::validateContentItem(QObject* item) const
{
    return actions().validate(*this, item);
}

bool DocumentContentViewController::validateWindowItem(QObject* item) const
{
    return owner->validateUserInterfaceItem(item);
}

void DocumentContentViewController::changeContentSection(QObject* sender)
{
    // The public actions, from this one to showProfileWindow(), only name their row. The work is
    // in switchSection() and the forward functions, so a new action needs a row as well as a
    // method.
    actions().perform(*this, Actions::changeContentSection, sender);
}

void DocumentContentViewController::undo(QObject* sender)
{
    actions().perform(*this, Actions::undo, sender);
}

void DocumentContentViewController::redo(QObject* sender)
{
    actions().perform(*this, Actions::redo, sender);
}

void DocumentContentViewController::resetTransform(QObject* sender)
{
    actions().perform(*this, Actions::resetTransform, sender);
}

void DocumentContentViewController::goToPreviousSection(QObject* sender)
{
    actions().perform(*this, Actions::goToPreviousSection, sender);
}

void DocumentContentViewController::goToNextSection(QObject* sender)
{
    actions().perform(*this, Actions::goToNextSection, sender);
}

void DocumentContentViewController::continueToNextStep(QObject* sender)
{
    actions().perform(*this, Actions::continueToNextStep, sender);
}

void DocumentContentViewController::showProfileWindow(QObject* sender)
{
    actions().perform(*this, Actions::showProfileWindow, sender);
}

void DocumentContentViewController::switchSection(QObject* sender)
{
    const auto index = selectedIndex(sender);
    const auto all = DocumentContentSection::allCases();
    // Covers a sender of another kind, an empty selection (-1) and an index past the last section.
    // With six sections, 0 to 5 pass; 3 selects blending.
    if (!index || *index < 0 || *index >= static_cast<int>(all.size()))
        return;
    const DocumentContentSection target = all[static_cast<std::size_t>(*index)];
    const auto* shown = owner->documentContentViewController();
    // Choosing the section already shown does nothing, so its view is not rebuilt. The welcome
    // section has no section value and never equals a target, so any section can be opened from
    // it.
    if (!shown || shown->isProcessing() || shown->contentSection() == target)
        return;
    // The next statement still reads owner from this controller, so the window must not destroy
    // the outgoing section within this call.
    owner->showContentViewController(SectionFactory::make(target, *owner));
    owner->setSection(target);
}

void DocumentContentViewController::forwardUndo(QObject* sender)
{
    // The sender goes along unchanged in this and the other forward functions, so the window sees
    // the control that was used.
    owner->undo(sender);
}

void DocumentContentViewController::forwardRedo(QObject* sender)
{
    owner->redo(sender);
}

void DocumentContentViewController::forwardResetTransform(QObject* sender)
{
    owner->resetTransform(sender);
}

void DocumentContentViewController::forwardGoToPreviousSection(QObject* sender)
{
    owner->goToPreviousSection(sender);
}

void DocumentContentViewController::forwardGoToNextSection(QObject* sender)
{
    owner->goToNextSection(sender);
}

void DocumentContentViewController::forwardShowProfileWindow(QObject* sender)
{
    owner->showProfileWindow(sender);
}

void DocumentContentViewController::setUpInterface()
{
    // All three steps are virtual. Items are appended, not replaced, so running this twice would
    // double the toolbar and the touch bar.
    setUpViews();
    setUpToolbar();
    setUpTouchBar();
}

void DocumentContentViewController::setUpViews()
{
    indicator->setHidden(false);
}

void DocumentContentViewController::preparePlayer()
{
    // Works on a copy and changes one field, so the rest of the request, whatever the player was
    // set to, goes back as it was.
    FramePlayerRequest request = framePlayerQueue().request();
    request.isPlaying = false;
    framePlayerQueue().update(request);
    // There may be no preview asset, in which case there is nothing to pause.
    if (VideoPreviewerAsset* asset = videoPreviewer().asset())
        asset->pause();
}

void DocumentContentViewController::reloadInterface()
{
    // Needs the view to have been made, since the last step uses the indicator. An override should
    // call this base version, or the toolbar, touch bar and indicator stay stale.
    owner->reloadToolbar();
    touchBar.reloadDisplayedItems();
    reloadProgressIndicator();
}

void DocumentContentViewController::reloadProgressIndicator()
{
    indicator->setHidden(!isBusy());
}

void DocumentContentViewController::addUndoToolbarItem()
{
    addHistoryToolbarItem("ToolbarUndoToolTip", "arrow.uturn.backward", Actions::undo);
}

void DocumentContentViewController::addRedoToolbarItem()
{
    addHistoryToolbarItem("ToolbarRedoToolTip", "arrow.uturn.forward", Actions::redo);
}

void DocumentContentViewController::addHistoryToolbarItem(const char* toolTipKey, const char* imageName, const char* action)
{
    // The settings closure captures the parameters by reference and so is good only during this
    // call, while enabledBy() makes its own copy of the action name for later updates.
    auto* button = itemSet->addImageButton(
        [&](auto& settings) {
            settings.displayName = TextLocalizer::localize(toolTipKey);
            settings.imageName = QString::fromLatin1(imageName);
            settings.imageSize = QSize(21, 19);
            settings.action = QByteArray(action);
            settings.target = this;
        },
        enabledBy<QToolButton>(this, action));
    nameControl(button, controlPrefix() + QLatin1Char('.') + QString::fromLatin1(action), button->toolTip());
}

void DocumentContentViewController::addBackToolbarItem()
{
    itemSet->addViewItem(
        std::nullopt, false, QString(),
        [this] {
            auto* button = new QPushButton(TextLocalizer::localize("ToolbarGoBackButtonTitle"));
            button->setFlat(true);
            // Without this a click would move the keyboard focus to the button, and Space would
            // then press it again instead of reaching the player.
            button->setFocusPolicy(Qt::NoFocus);
            // If no image is found the button still works with its title alone.
            if (auto image = corvane::symbolOrNamedImage(QStringLiteral("chevron.backward")))
                button->setIcon(*image);
            button->setIconSize(QSize(19, 19));
            nameControl(button, controlPrefix() + QStringLiteral(".back"), button->text());
            // The button is the context and the handler captures nothing else, so the connection
            // ends with the button. No target is named here, whereas the other items name this
            // controller.
            connect(button, &QPushButton::clicked, button, [button] {
                platform::ActionRouter::sendAction(Actions::goToPreviousSection, nullptr, button);
            });
            return button;
        },
        enabledBy<QPushButton>(this, Actions::goToPreviousSection));
}

void DocumentContentViewController::addSectionGroupToolbarItem(std::optional<int> selectedIndex)
{
    itemSet->addTitleGroup(
        [this, selectedIndex](auto& settings) {
            settings.identifier = QStringLiteral("CenteredItemIdentifier");
            settings.titles = sectionTitles();
            settings.selectedIndex = selectedIndex;
            settings.selectionMode = platform::ToolbarItemGroup::SelectionMode::selectOne;
            settings.action = QByteArray(Actions::changeContentSection);
            settings.target = this;
        },
        [guarded = QPointer<DocumentContentViewController>(this)](corvane::DynamicToolbarItem&, platform::ToolbarItemGroup& group) {
            // Sets the group, its control and each segment's item alike, so that none stays
            // clickable while the shown section is processing. As in enabledBy(), a controller
            // that has gone means disabled.
            const bool enabled = guarded && guarded->canChangeContentSection();
            group.setEnabled(enabled);
            group.control()->setEnabled(enabled);
            for (const auto& subitem : group.subitems())
                subitem->setEnabled(enabled);
        });
    // The group just added is the last item of the set. The cast relies on that, so nothing may be
    // added between the two statements.
    const auto& group = static_cast<platform::ToolbarItemGroup&>(*itemSet->items.back()->item);
    nameControl(group.control(), controlPrefix() + QStringLiteral(".sections"), TextLocalizer::localize("ToolbarSectionsToolTip"));
}

void DocumentContentViewController::addProfileToolbarItem()
{
    auto* button = itemSet->addImageButton(
        [this](auto& settings) {
            settings.displayName = TextLocalizer::localize("ToolbarProfileToolTip");
            settings.imageName = QStringLiteral("doc.badge.gearshape");
            settings.imageSize = QSize(19, 21);
            settings.action = QByteArray(Actions::showProfileWindow);
            settings.target = this;
        },
        enabledBy<QToolButton>(this, Actions::showProfileWindow));
    nameControl(button, controlPrefix() + QStringLiteral(".profile"), button->toolTip());
}

void DocumentContentViewController::addHelpToolbarItem()
{
    itemSet->addMenuButton([this](auto& settings) {
        settings.displayName = TextLocalizer::localize("ToolbarHelpToolTip");
        settings.imageName = QStringLiteral("questionmark.circle");
        settings.imageSize = QSize(19, 19);
        // The menu belongs to the window and is shared by its sections; the button only refers to
        // it. There is no update closure, so help is not tied to any action test.
        settings.menu = helpMenu();
        settings.showsIndicator = false;
    });
    // As with the section group, this takes the item added just above, so the order of the two
    // statements matters.
    const auto& item = static_cast<platform::MenuToolbarItem&>(*itemSet->items.back()->item);
    nameControl(item.button(), controlPrefix() + QStringLiteral(".help"), TextLocalizer::localize("ToolbarHelpToolTip"));
}

void DocumentContentViewController::addToolbarFlexibleSpace()
{
    itemSet->addItem(QString::fromLatin1(platform::Toolbar::flexibleSpaceIdentifier));
}

void DocumentContentViewController::addTouchBarFlexibleSpace()
{
    touchBar.addItem(QStringLiteral("flexibleSpace"));
}

std::optional<int> DocumentContentViewController::sectionIndex() const
{
    const auto section = contentSection();
    if (!section)
        return std::nullopt;
    // Held in a local so that find() and begin() work on the same container. The distance is the
    // section number: adjustments gives 2, the same place its title has in sectionTitleKeys().
    const auto all = DocumentContentSection::allCases();
    return static_cast<int>(std::ranges::find(all, *section) - all.begin());
}

void DocumentContentViewController::setUpToolbar()
{
    // The order of the calls is the order on the toolbar; the two flexible spaces keep the section
    // group between back and the items at the end.
    addBackToolbarItem();
    addToolbarFlexibleSpace();
    addSectionGroupToolbarItem(sectionIndex());
    addToolbarFlexibleSpace();
    addProfileToolbarItem();
    addHelpToolbarItem();
}

void DocumentContentViewController::setUpTouchBar()
{
    // The item set comes first because the calls after it append to the touch bar's last set.
    touchBar.addItemSet([] { return true; });
    addBackTouchBarItem();
    addTouchBarFlexibleSpace();
    addSectionControlTouchBarItem(sectionIndex());
    addTouchBarFlexibleSpace();
    addContinueTouchBarItem();
}

void DocumentContentViewController::addUndoTouchBarItem()
{
    addHistoryTouchBarItem("arrow.uturn.backward", Actions::undo);
}

void DocumentContentViewController::addRedoTouchBarItem()
{
    addHistoryTouchBarItem("arrow.uturn.forward", Actions::redo);
}

void DocumentContentViewController::addHistoryTouchBarItem(const char* imageName, const char* action)
{
    touchBar.addButton(
        [&](auto& settings) {
            settings.imageName = QString::fromLatin1(imageName);
            settings.action = QByteArray(action);
            // The item type is spelled out below because enabledBy() assumes a toolbar item by
            // default.
            settings.target = this;
        },
        enabledBy<QToolButton, corvane::DynamicTouchBarItem>(this, action));
}

void DocumentContentViewController::addBackTouchBarItem()
{
    touchBar.addButton(
        [this](auto& settings) {
            settings.title = TextLocalizer::localize("ToolbarGoBackButtonTitle");
            settings.imageName = QStringLiteral("chevron.backward");
            settings.imagePosition = platform::ControlImagePosition::imageLeading;
            settings.action = QByteArray(Actions::goToPreviousSection);
            settings.target = this;
        },
        enabledBy<QToolButton, corvane::DynamicTouchBarItem>(this, Actions::goToPreviousSection));
}

void DocumentContentViewController::addContinueTouchBarItem()
{
    touchBar.addButton(
        [this](auto& settings) {
            settings.title = TextLocalizer::localize("ToolbarContinueButtonTitle");
            settings.imageName = QStringLiteral("chevron.forward");
            settings.imagePosition = platform::ControlImagePosition::imageTrailing;
            // A default QPalette carries the application's colours, so the button takes the
            // highlight colour in force when the settings are filled in.
            settings.bezelColor = QPalette().color(QPalette::Highlight);
            settings.action = QByteArray(Actions::continueToNextStep);
            settings.target = this;
        },
        enabledBy<QToolButton, corvane::DynamicTouchBarItem>(this, Actions::continueToNextStep));
}

void DocumentContentViewController::addSectionControlTouchBarItem(std::optional<int> selectedIndex)
{
    touchBar.addViewItem(
        [this, selectedIndex] {
            auto* control = new platform::SegmentedControl;
            const QStringList titles = sectionTitles();
            // The segments have to exist before they can be labelled.
            control->setSegmentCount(static_cast<int>(titles.size()));
            for (int segment = 0; segment < titles.size(); ++segment)
                control->setLabel(segment, titles[segment]);
            control->setTrackingMode(platform::SegmentedControl::TrackingMode::selectOne);
            // A section without an index, such as welcome, shows the first segment as selected
            // here, whereas the toolbar group is handed the empty value as it is.
            control->setSelectedSegment(selectedIndex.value_or(0));
            corvane::setTarget(*control, this, Actions::changeContentSection);
            // The clicked number is ignored: the action sends the control itself, and
            // selectedIndex() reads its selected segment. A click on segment 4 thus reaches
            // switchSection() as index 4, the rate section. With this controller as context, the
            // connection ends when it is destroyed.
            connect(control, &platform::SegmentedControl::segmentClicked, this, [control](int) { corvane::performAction(*control); });
            return control;
        },
        enabledBy<platform::SegmentedControl, corvane::DynamicTouchBarItem>(this, Actions::changeContentSection));
}

} // namespace vellora
