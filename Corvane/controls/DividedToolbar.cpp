/*
 * Builds a toolbar that acts as its own delegate. The constructor makes the three slot views at
 * once, so a window can fill them before an item is asked for. The items come later:
 * itemForIdentifier maps an identifier to its slot, and slotItem wraps that slot's view on first
 * request.
 */
#include "Corvane/controls/DividedToolbar.h"

namespace corvane {

namespace {

// Owned by the toolbar until its slot item takes it.
QWidget* slotView(QWidget* toolbar)
{
    auto* view = new QWidget(toolbar);
    view->setGeometry(0, 0, 80, 32);
    // The fixed size sets minimum and maximum alike, so a layout cannot stretch or shrink the
    // slot.
    view->setFixedSize(80, 32);
    return view;
}

} // namespace

DividedToolbar::DividedToolbar(QWidget* parent)
    : platform::Toolbar(QStringLiteral("DividedToolbar"), parent), leftView(slotView(this)), centerView(slotView(this)), rightView(slotView(this))
{
    setAllowsUserCustomization(false);
    setShowsBaselineSeparator(false);
    setDisplayMode(platform::ToolbarDisplayMode::iconOnly);
    setDelegate(this);
}

// `item` refers to the toolbar's own member, so what is made here stays there and later calls
// return the same object around the same view.
const std::shared_ptr<platform::ToolbarItem>& DividedToolbar::slotItem(std::shared_ptr<platform::ToolbarItem>& item, const char* identifier, QWidget* view)
{
    if (!item) {
        item = std::make_shared<platform::ToolbarItem>(QString::fromLatin1(identifier));
        item->setView(view);
    }
    return item;
}

const std::shared_ptr<platform::ToolbarItem>& DividedToolbar::leftToolbarItem()
{
    return slotItem(leftItem, "LeftToolbarItem", leftView);
}

const std::shared_ptr<platform::ToolbarItem>& DividedToolbar::centerToolbarItem()
{
    return slotItem(centerItem, "CenterToolbarItem", centerView);
}

const std::shared_ptr<platform::ToolbarItem>& DividedToolbar::rightToolbarItem()
{
    return slotItem(rightItem, "RightToolbarItem", rightView);
}

std::shared_ptr<platform::ToolbarItem> DividedToolbar::itemForIdentifier(platform::Toolbar&, const QString& identifier, bool)
{
    if (identifier == QLatin1String("LeftToolbarItem"))
        return leftToolbarItem();
    if (identifier == QLatin1String("CenterToolbarItem"))
        return centerToolbarItem();
    if (identifier == QLatin1String("RightToolbarItem"))
        return rightToolbarItem();
    // Identifiers other than the three slots, the flexible space among them, have no item here.
    return nullptr;
}

QStringList DividedToolbar::defaultItemIdentifiers(platform::Toolbar&)
{
    const QString flexibleSpace = QString::fromLatin1(flexibleSpaceIdentifier);
    // Five entries but four distinct identifiers, as the flexible space stands on both sides of
    // the centre.
    return {QStringLiteral("LeftToolbarItem"), flexibleSpace, QStringLiteral("CenterToolbarItem"), flexibleSpace, QStringLiteral("RightToolbarItem")};
}

QStringList DividedToolbar::allowedItemIdentifiers(platform::Toolbar& toolbar)
{
    return defaultItemIdentifiers(toolbar);
}

} // namespace corvane
