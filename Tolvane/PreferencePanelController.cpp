/*
 * Builds a toolbar from the page list, answers the toolbar's questions about its items, and swaps
 * the window's central widget when a page is chosen. Toolbar items and segments both lead to
 * activatePanel, which works out the new window frame and moves there at once or with a fade. An
 * animated switch records the new active page only when it ends, so until then the window holds
 * the new view while the old page still counts as active.
 */
#include "Tolvane/PreferencePanelController.h"

#include "Tolvane/PreferencePanelWindow.h"
#include "Platform/appkit/Toolbar.h"
#include "Platform/appkit/ToolbarItem.h"

#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QVariantAnimation>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace tolvane {

namespace {

constexpr int switchDurationMs = 250;

// Gives the part after the last "::" of the demangled name, so tolvane::PreferencePanelController
// becomes PreferencePanelController. If demangling fails, the raw type name is used.
QString unqualifiedTypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    // __cxa_demangle allocates its result with malloc, and the QString already holds a copy.
    // Freeing null is harmless.
    std::free(demangled);
    return name.section(QStringLiteral("::"), -1);
}

} // namespace

QEasingCurve PreferencePanelController::easeInEaseOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The two control points shape the curve; the last point has to be (1, 1), where an easing
    // curve must end.
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

PreferencePanelController::PreferencePanelController() : PreferencePanelController(new PreferencePanelWindow)
{
}

PreferencePanelController::PreferencePanelController(PreferencePanelWindow* window) : platform::WindowController(window)
{
}

PreferencePanelController::~PreferencePanelController()
{
    if (pageSwitch)
        pageSwitch->stop();
    // The shown page's view belongs to its page, not to the window.
    if (auto* shown = preferenceWindow(); shown && activePanel && shown->centralWidget() == activePanel->view())
        shown->takeCentralWidget();
}

// Centring comes last because reloadPanels resizes the window to the first page; done earlier, it
// would centre the old size.
void PreferencePanelController::setUp()
{
    setupInitialPanels();
    reloadPanels();
    if (auto* shown = preferenceWindow()) {
        QRect frame = shown->geometry();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            frame.moveCenter(screen->availableGeometry().center());
        shown->setFrame(frame);
    }
}

PreferencePanelWindow* PreferencePanelController::preferenceWindow() const
{
    return qobject_cast<PreferencePanelWindow*>(window());
}

// Searches the window's direct children at each call instead of keeping a pointer, so the answer
// is null once the toolbar is deleted.
platform::Toolbar* PreferencePanelController::toolbar() const
{
    const auto* shown = preferenceWindow();
    return shown ? shown->findChild<platform::Toolbar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void PreferencePanelController::setupInitialPanels()
{
    std::fputs("Subclasses can override the method to setup th initial panels:\n", stdout);
    // typeid sees the subclass here because setUp runs on the finished object, not inside a
    // constructor.
    std::fputs(qPrintable(unqualifiedTypeName(typeid(*this)) + QStringLiteral(" setupInitialPanels()\n")), stdout);
    std::fflush(stdout);
}

// The toolbar comes first: showing a page subtracts its height from the window's, and the first
// item is then selected in it.
void PreferencePanelController::reloadPanels()
{
    setupToolbar();
    selectFirstPanel();
}

QStringList PreferencePanelController::toolbarItemIdentifiers() const
{
    if (showToolbarAsControl)
        return {QString::fromLatin1(controlToolbarItemIdentifier)};
    QStringList identifiers;
    for (const auto& page : panels)
        identifiers.append(page->preferenceIdentifier());
    return identifiers;
}

// Compares identifiers in page order and returns the first match, or null for an unknown one such
// as a flexible space.
std::shared_ptr<PreferencePanel> PreferencePanelController::panel(const QString& identifier) const
{
    for (const auto& page : panels) {
        if (page->preferenceIdentifier() == identifier)
            return page;
    }
    return nullptr;
}

void PreferencePanelController::setupToolbar()
{
    auto* shown = preferenceWindow();
    if (!shown)
        return;
    // The old toolbar has to go first, since toolbar() finds it by type among the window's
    // children. Deleting null does nothing, and with fewer than two pages no new one follows.
    delete toolbar();
    if (panels.size() < 2)
        return;
    auto* bar = new platform::Toolbar(QString::fromLatin1(toolbarIdentifier));
    bar->setAllowsUserCustomization(false);
    bar->setAutosavesConfiguration(false);
    bar->setShowsBaselineSeparator(false);
    bar->setDisplayMode(platform::ToolbarDisplayMode::iconAndLabel);
    // The delegate methods answer from `panels` and the two display flags, so these must be set
    // before this point.
    bar->setDelegate(this);
    shown->addToolBar(bar);
    shown->setTitleVisible(false);
    if (showToolbarAsControl)
        bar->setDisplayMode(platform::ToolbarDisplayMode::iconOnly);
}

void PreferencePanelController::selectFirstPanel()
{
    if (panels.empty())
        return;
    // Without animation the page is active on return. If it is active already the call does
    // nothing, but the selection below is still set on the rebuilt toolbar.
    activatePanel(panels.front(), false);
    platform::Toolbar* bar = toolbar();
    if (!showToolbarAsControl) {
        if (bar)
            bar->setSelectedItemIdentifier(panels.front()->preferenceIdentifier());
    } else if (control) {
        // Tag 0 is the first page, as makeSegmentedControl tags the segments with their page
        // index.
        control->selectSegmentWithTag(0);
    }
    // The page items stay in the middle of the toolbar, with or without flexible spaces around them.
    if (bar) {
        const QStringList identifiers = toolbarItemIdentifiers();
        bar->setCenteredItemIdentifiers(QSet<QString>(identifiers.begin(), identifiers.end()));
    }
}

// The room left for a page: the window's size less the toolbar's preferred height. The window must
// exist, which activatePanel checks before calling.
QSize PreferencePanelController::contentSize() const
{
    const auto* shown = preferenceWindow();
    QSize size = shown->geometry().size();
    // isHidden() is true only for a toolbar hidden on its own account, so one in a window not yet
    // shown still counts.
    if (const auto* bar = toolbar(); bar && !bar->isHidden())
        size.rheight() -= bar->sizeHint().height();
    return size;
}

void PreferencePanelController::activatePanel(const std::shared_ptr<PreferencePanel>& page, bool animated)
{
    if (!page || page == activePanel)
        return;
    auto* shown = preferenceWindow();
    if (!shown || !shown->centralWidget())
        return;
    // A switch still running ends where it was going first.
    if (pageSwitch)
        pageSwitch->setCurrentTime(pageSwitch->totalDuration());
    // The jump to the end runs the finished handler, which changes activePanel. A second click on
    // the page being switched to passes the first check and stops here.
    if (page == activePanel)
        return;

    QWidget* view = page->view();
    const QSize current = contentSize();
    // Only differences are applied, so the toolbar's share of the height is kept. From a 400 x 200
    // content to a 640 x 300 page the deltas are 240 and 100: x moves left by 120 and the window
    // grows by 240 x 100.
    const int deltaWidth = view->width() - current.width();
    const int deltaHeight = view->height() - current.height();
    const QRect from = shown->geometry();
    // Widget coordinates grow downwards: keeping the top edge keeps y.
    const QRect to(from.x() - deltaWidth / 2, from.y(), from.width() + deltaWidth, from.height() + deltaHeight);

    // Taking the view out first matters, because setCentralWidget would delete the old widget, and
    // a page's view belongs to its page. Any other widget, such as the empty one a new window
    // starts with, is deleted here.
    QWidget* previous = shown->takeCentralWidget();
    if (previous && !(activePanel && previous == activePanel->view()))
        previous->deleteLater();
    shown->setCentralWidget(view);
    // Changing a widget's parent hides it, so a view has to be shown again.
    view->show();

    if (!animated) {
        shown->setFrame(to);
        activePanel = page;
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(view);
    fade->setOpacity(0.0);
    view->setGraphicsEffect(fade);

    auto* group = new QParallelAnimationGroup(this);
    auto* resize = new QVariantAnimation(group);
    resize->setStartValue(from);
    resize->setEndValue(to);
    resize->setDuration(switchDurationMs);
    resize->setEasingCurve(timingFunction);
    // Each step goes through setFrame, which lifts the fixed size left by the step before.
    connect(resize, &QVariantAnimation::valueChanged, shown, [shown](const QVariant& frame) { shown->setFrame(frame.toRect()); });
    auto* fadeIn = new QPropertyAnimation(fade, "opacity", group);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->setDuration(switchDurationMs);
    fadeIn->setEasingCurve(timingFunction);
    group->addAnimation(resize);
    group->addAnimation(fadeIn);
    // The handler holds the page by shared pointer, so its view outlives the switch even if
    // `panels` is reassigned meanwhile. Removing the effect also deletes it.
    connect(group, &QAbstractAnimation::finished, this, [this, page, view, shown, to] {
        shown->setFrame(to);
        view->setGraphicsEffect(nullptr);
        activePanel = page;
    });
    pageSwitch = group;
    // The group deletes itself once stopped, and the QPointer `pageSwitch` then turns null.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Makes one segment per page, in page order, so a segment's index is also its page's index. The
// control has no parent yet; itemForIdentifier hands it to a toolbar item.
platform::SegmentedControl* PreferencePanelController::makeSegmentedControl()
{
    auto* segments = new platform::SegmentedControl;
    segments->setSegmentCount(int(panels.size()));
    segments->setTrackingMode(platform::SegmentedControl::TrackingMode::selectOne);
    segments->setMinimumWidth(200);
    for (int index = 0; index < int(panels.size()); ++index) {
        segments->setLabel(index, panels[size_t(index)]->preferenceTitle());
        segments->setTag(index, index);
    }
    connect(segments, &platform::SegmentedControl::segmentClicked, this, [this, segments] { segmentedControlAction(segments); });
    return segments;
}

void PreferencePanelController::segmentedControlAction(QObject* sender)
{
    const auto* segments = qobject_cast<platform::SegmentedControl*>(sender);
    if (!segments)
        return;
    const int index = segments->selectedSegment();
    // Indices outside the current page list are ignored.
    if (index >= 0 && index < int(panels.size()))
        activatePanel(panels[size_t(index)], true);
}

void PreferencePanelController::toolbarItemAction(QObject* sender)
{
    if (const auto* item = qobject_cast<platform::ToolbarItem*>(sender))
        activatePanel(panel(item->identifier()), true);
}

// Makes the item for one identifier: the segmented control, a page's item, or null if no page
// matches. Each request for the control item builds a new control and points `control` at it.
std::shared_ptr<platform::ToolbarItem> PreferencePanelController::itemForIdentifier(platform::Toolbar&, const QString& identifier, bool)
{
    if (identifier == QLatin1String(controlToolbarItemIdentifier)) {
        auto item = std::make_shared<platform::ToolbarItem>(identifier);
        control = makeSegmentedControl();
        control->adjustSize();
        item->setView(control);
        return item;
    }
    const auto page = panel(identifier);
    if (!page)
        return nullptr;
    auto item = std::make_shared<platform::ToolbarItem>(identifier);
    item->setLabel(page->preferenceTitle());
    item->setPaletteLabel(page->preferenceTitle());
    item->setImage(page->preferenceIcon().value_or(QIcon()));
    item->setToolTip(page->preferenceToolTip());
    item->setTarget(this);
    // The action is named by a string, so renaming toolbarItemAction means changing it here too.
    item->setAction(QByteArrayLiteral("toolbarItemAction"));
    return item;
}

QStringList PreferencePanelController::defaultItemIdentifiers(platform::Toolbar&)
{
    QStringList identifiers = toolbarItemIdentifiers();
    if (centerToolbarItems) {
        const QString flexibleSpace = QString::fromLatin1(platform::Toolbar::flexibleSpaceIdentifier);
        // Pages general and export give: space, general, export, space.
        identifiers.prepend(flexibleSpace);
        identifiers.append(flexibleSpace);
    }
    return identifiers;
}

QStringList PreferencePanelController::allowedItemIdentifiers(platform::Toolbar&)
{
    return toolbarItemIdentifiers();
}

QStringList PreferencePanelController::selectableItemIdentifiers(platform::Toolbar&)
{
    // In control mode no toolbar item is selectable, as the control marks the chosen page itself.
    return showToolbarAsControl ? QStringList() : toolbarItemIdentifiers();
}

bool PreferencePanelController::windowShouldClose()
{
    auto* shown = window();
    if (!shown)
        return true;
    // Held in a QPointer, since losing the focus may run code that deletes the widget.
    QPointer<QWidget> focused = QApplication::focusWidget();
    const bool focusedHere = focused && focused->window() == shown;
    shown->setFocus();
    // Focus that was in another window is given back; focus from this window stays on the window
    // itself, so its editor has lost it.
    if (!focusedHere && focused)
        focused->setFocus();
    return true;
}

} // namespace tolvane
