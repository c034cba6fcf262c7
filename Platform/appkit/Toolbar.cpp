/*
 * Keeps a list of shared items in step with the actions of a QToolBar: inserting or removing an
 * item changes both, places the centring spaces anew and then emits the signal. The centring
 * spaces are actions of the tool bar but not entries of the item list, so item indexes do not
 * count them. The leading space has a computed width, worked out again after a resize, a show or a
 * layout request. The selection is kept as an identifier and applied to the items when it is set
 * or an item is inserted.
 */
#include "Platform/appkit/Toolbar.h"

#include "Platform/appkit/ToolbarDelegate.h"
#include "Platform/appkit/ToolbarItem.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace platform {

Toolbar::Toolbar(QString identifier, QWidget* parent) : QToolBar(parent), toolbarIdentifier(std::move(identifier))
{
    setObjectName(toolbarIdentifier);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(19, 19));
    setShowsBaselineSeparator(true);
}

Toolbar::~Toolbar()
{
    // Views outlive the toolbar with their items; nothing is centred any more.
    centeredIdentifiers.clear();
    // With the set empty, a removal only takes the centring spaces away and does not build them
    // again.
    while (!shownItems.empty())
        removeItem(0);
}

void Toolbar::setDelegate(ToolbarDelegate* delegate)
{
    itemDelegate = delegate;
    // A delegate set while items are shown leaves them in place and only answers later questions.
    if (!itemDelegate || !shownItems.empty())
        return;
    const QStringList identifiers = itemDelegate->defaultItemIdentifiers(*this);
    // The current size serves as the index because an identifier without an item adds nothing.
    for (const QString& identifier : identifiers)
        insertItem(identifier, int(shownItems.size()));
}

QStringList Toolbar::itemIdentifiers() const
{
    QStringList identifiers;
    for (const auto& item : shownItems)
        identifiers.append(item->identifier());
    return identifiers;
}

std::shared_ptr<ToolbarItem> Toolbar::makeStandardItem(const QString& identifier) const
{
    auto item = std::make_shared<ToolbarItem>(identifier);
    if (identifier == QLatin1String(separatorIdentifier)) {
        item->setSeparator(true);
    } else if (identifier == QLatin1String(flexibleSpaceIdentifier)) {
        auto* space = new QWidget;
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        item->setView(space);
    } else if (identifier == QLatin1String(spaceIdentifier)) {
        auto* space = new QWidget;
        space->setFixedWidth(16);
        item->setView(space);
    } else {
        // Tells insertItem() that the identifier is not a standard one, so the delegate is asked.
        return nullptr;
    }
    return item;
}

void Toolbar::insertItem(const QString& identifier, int index)
{
    // The standard items are always the toolbar's own.
    std::shared_ptr<ToolbarItem> item = makeStandardItem(identifier);
    if (!item && itemDelegate)
        item = itemDelegate->itemForIdentifier(*this, identifier, true);
    if (!item)
        return;
    // With three items, an index of 9 becomes 3 and -1 becomes 0. At the end there is no item to
    // insert before, and the null action makes insertAction() append.
    index = std::clamp(index, 0, int(shownItems.size()));
    QAction* before = index < int(shownItems.size()) ? shownItems[size_t(index)].get() : nullptr;
    insertAction(before, item.get());
    shownItems.insert(shownItems.begin() + index, item);
    // The connection belongs to the item, so a shared pointer held in it would keep the item
    // alive; hence the weak one.
    connect(item.get(), &QAction::triggered, this, [this, weak = std::weak_ptr<ToolbarItem>(item)] {
        const auto clicked = weak.lock();
        // A click on the item already selected has just unchecked it, and setting the selection
        // again checks it.
        if (clicked && itemDelegate && itemDelegate->selectableItemIdentifiers(*this).contains(clicked->identifier()))
            setSelectedItemIdentifier(clicked->identifier());
    });
    showSelection();
    placeCentringSpaces();
    Q_EMIT itemInserted(identifier, index);
}

void Toolbar::removeItem(int index)
{
    if (index < 0 || index >= int(shownItems.size()))
        return;
    // This copy keeps the item alive after it leaves the list, for the calls below and the
    // identifier in the signal.
    const auto item = shownItems[size_t(index)];
    shownItems.erase(shownItems.begin() + index);
    removeAction(item.get());
    // The item may live on elsewhere and be inserted again; a connection left here would then
    // handle its clicks twice.
    disconnect(item.get(), nullptr, this, nullptr);
    placeCentringSpaces();
    Q_EMIT itemRemoved(item->identifier(), index);
}

void Toolbar::setCenteredItemIdentifiers(const QSet<QString>& identifiers)
{
    centeredIdentifiers = identifiers;
    placeCentringSpaces();
}

void Toolbar::placeCentringSpaces()
{
    for (QAction** space : {&leadingCentringAction, &trailingCentringAction}) {
        if (*space) {
            removeAction(*space);
            // The action owns its space widget and deletes it too, which is why both widget
            // pointers are cleared after the loop.
            delete *space;
            *space = nullptr;
        }
    }
    leadingCentringSpace = trailingCentringSpace = nullptr;
    const auto centred = [this](const std::shared_ptr<ToolbarItem>& item) { return centeredIdentifiers.contains(item->identifier()); };
    const auto first = std::find_if(shownItems.begin(), shownItems.end(), centred);
    const bool centres = first != shownItems.end();
    for (const auto& item : shownItems) {
        if (item->identifier() == QLatin1String(flexibleSpaceIdentifier) && item->view()) {
            // A flexible space left expanding would compete with the centring spaces for the spare
            // width. Without a centred item it gets its stretch back.
            item->view()->setSizePolicy(centres ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Preferred);
            item->view()->setMaximumWidth(centres ? 0 : QWIDGETSIZE_MAX);
        }
    }
    if (!centres)
        return;
    const auto last = std::find_if(shownItems.rbegin(), shownItems.rend(), centred);
    // The base of a reverse iterator is the element after it. For items A, B, C, D with B and C
    // centred, the leading space goes before B and the trailing one before D; if C were the last
    // item, the trailing space would be appended.
    const auto afterLast = last.base();
    leadingCentringSpace = new QWidget;
    leadingCentringSpace->setFixedWidth(0);
    trailingCentringSpace = new QWidget;
    // Takes the width left over, which pushes the items after the run to the end.
    trailingCentringSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    leadingCentringAction = insertWidget(first->get(), leadingCentringSpace);
    trailingCentringAction = afterLast == shownItems.end() ? addWidget(trailingCentringSpace)
                                                           : insertWidget(afterLast->get(), trailingCentringSpace);
    centreItems();
}

void Toolbar::centreItems()
{
    // Activating the layout or changing the space's width can lead back here through event() or
    // resizeEvent(); the flag stops that nesting.
    if (centring || !leadingCentringAction || !layout())
        return;
    const auto centred = [this](const std::shared_ptr<ToolbarItem>& item) { return centeredIdentifiers.contains(item->identifier()); };
    const auto first = std::find_if(shownItems.begin(), shownItems.end(), centred);
    const auto last = std::find_if(shownItems.rbegin(), shownItems.rend(), centred);
    // Items come and go before the spaces are put back around them.
    if (first == shownItems.end() || last == shownItems.rend())
        return;
    QWidget* firstView = widgetForAction(first->get());
    QWidget* lastView = widgetForAction(last->get());
    if (!firstView || !lastView)
        return;
    centring = true;
    // The positions read below must be those of the current layout, not of one still pending.
    layout()->activate();
    // QRect::right() is one less than the edge, hence the + 1: views from 100 to 299 have their
    // middle at 200.
    const int runMiddle = (firstView->geometry().left() + lastView->geometry().right() + 1) / 2;
    // In a toolbar 600 wide with the space at 0, a run middle of 200 gives 0 + 300 - 200 = 100.
    // Measured again, the middle is 300 and the result stays 100. Zero is the floor when the items
    // before the run already push it past the middle.
    const int spaceWidth = std::max(0, leadingCentringSpace->width() + width() / 2 - runMiddle);
    // A new width asks for another layout and so for another call; leaving an equal width alone
    // lets this come to rest.
    if (spaceWidth != leadingCentringSpace->minimumWidth()) {
        leadingCentringSpace->setFixedWidth(spaceWidth);
        layout()->activate();
    }
    centring = false;
}

bool Toolbar::event(QEvent* event)
{
    // The base class goes first so that its own layout work is done before the run is measured.
    const bool handled = QToolBar::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        centreItems();
    return handled;
}

void Toolbar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    centreItems();
}

void Toolbar::setDisplayMode(ToolbarDisplayMode displayMode)
{
    mode = displayMode;
    switch (mode) {
    case ToolbarDisplayMode::iconAndLabel:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        break;
    case ToolbarDisplayMode::iconOnly:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    case ToolbarDisplayMode::labelOnly:
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    case ToolbarDisplayMode::automatic:
        setToolButtonStyle(Qt::ToolButtonFollowStyle);
        break;
    }
}

void Toolbar::setShowsBaselineSeparator(bool shows)
{
    baselineSeparator = shows;
    setStyleSheet(shows ? QStringLiteral("QToolBar { border: none; border-bottom: 1px solid palette(dark); }")
                        : QStringLiteral("QToolBar { border: none; }"));
}

void Toolbar::setSelectedItemIdentifier(const QString& identifier)
{
    selectedIdentifier = identifier;
    showSelection();
}

void Toolbar::showSelection()
{
    if (!itemDelegate)
        return;
    const QStringList selectable = itemDelegate->selectableItemIdentifiers(*this);
    for (const auto& item : shownItems) {
        if (!selectable.contains(item->identifier()))
            continue;
        // An empty identifier selects nothing. Only the selected item is made checkable, so a
        // click on another one does not check it by itself.
        const bool selected = !selectedIdentifier.isEmpty() && item->identifier() == selectedIdentifier;
        item->setCheckable(selected);
        item->setChecked(selected);
    }
}

} // namespace platform
