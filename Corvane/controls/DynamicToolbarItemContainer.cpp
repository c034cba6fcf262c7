/*
 * Builds toolbar items from settings records. Each builder lets the caller's function fill a fresh
 * record, makes the platform item or control with defaults for empty fields, and wraps it in a
 * DynamicToolbarItem that carries the update closure. The result goes to the virtual addItem,
 * where the concrete container decides what becomes of it. Clicks and text changes reach their
 * targets through the action router.
 */
#include "Corvane/controls/DynamicToolbarItemContainer.h"

#include "Corvane/controls/SymbolOrNamedImage.h"
#include "Platform/appkit/ActionRouter.h"

#include <QtCore/QUuid>

namespace corvane {

namespace {

// Stands in for an image size the record leaves empty.
const QSize defaultImageSize(19, 19);

// Items are looked up by identifier and the first match wins, so unnamed items each need one of
// their own.
QString freshIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Hands `control` and the item to `update` on every reload, while both live.
template <typename Control>
std::function<void(DynamicToolbarItem&)> updating(Control* control, std::function<void(DynamicToolbarItem&, Control&)> update)
{
    // The closure holds the control weakly, so it neither keeps it alive nor calls `update` once
    // it is destroyed. An empty `update` is skipped too.
    return [guarded = QPointer<Control>(control), update = std::move(update)](DynamicToolbarItem& item) {
        if (update && guarded)
            update(item, *guarded);
    };
}

} // namespace

void DynamicToolbarItemContainer::addItem(const QString& identifier)
{
    // No platform item is attached, so a lookup of this identifier yields null.
    addItem(std::make_shared<DynamicToolbarItem>(identifier));
}

void DynamicToolbarItemContainer::addMadeView(const std::optional<QString>& identifier, std::optional<bool> isNavigational,
    const std::optional<QString>& displayName, QWidget* view, std::function<void(DynamicToolbarItem&)> update)
{
    // Worked out once and used for both objects: the bar asks by identifier, and two calls to
    // freshIdentifier would give two different ones.
    const QString itemIdentifier = identifier.value_or(freshIdentifier());
    auto platformItem = std::make_shared<platform::ToolbarItem>(itemIdentifier);
    platformItem->setNavigational(isNavigational.value_or(false));
    platformItem->setToolTip(displayName.value_or(QString()));
    platformItem->setLabel(displayName.value_or(QString()));
    platformItem->setView(view);
    auto item = std::make_shared<DynamicToolbarItem>(itemIdentifier);
    item->item = std::move(platformItem);
    item->update = std::move(update);
    addItem(std::move(item));
}

QToolButton* DynamicToolbarItemContainer::addImageButton(const std::function<void(DynamicToolbarItem::ImageButtonSettings&)>& settings,
    std::function<void(DynamicToolbarItem&, QToolButton&)> update)
{
    DynamicToolbarItem::ImageButtonSettings values;
    // `settings` must hold a function; calling an empty std::function throws.
    settings(values);
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(values.displayName.value_or(QString()));
    // Without an image name the button has no icon and keeps its default icon size. A name that
    // finds no image gives an empty icon, with the size still set.
    if (values.imageName) {
        button->setIcon(symbolOrNamedImage(*values.imageName).value_or(QIcon()));
        button->setIconSize(values.imageSize.value_or(defaultImageSize));
    }
    if (values.action) {
        // The button is also the connection's context, so the lambda cannot run after the button
        // is gone. The target is held weakly and arrives as null once destroyed.
        QObject::connect(button, &QToolButton::clicked, button, [button, action = *values.action, target = values.target] {
            platform::ActionRouter::sendAction(action, target, button);
        });
    }
    addMadeView(values.identifier, values.isNavigational, values.displayName, button, updating(button, std::move(update)));
    return button;
}

QLineEdit* DynamicToolbarItemContainer::addSearchField(const std::function<void(DynamicToolbarItem::SearchFieldSettings&)>& settings,
    std::function<void(DynamicToolbarItem&, QLineEdit&)> update)
{
    DynamicToolbarItem::SearchFieldSettings values;
    settings(values);
    // A field given in the record is reused, so whatever an earlier call set on it has to be
    // overwritten or removed below.
    QLineEdit* field = values.searchField ? values.searchField.data() : new QLineEdit;
    field->setClearButtonEnabled(true);
    // The record decides the placeholder and the action, whatever the field had.
    field->setPlaceholderText(values.placeholderString.value_or(QString()));
    // The field's previous toolbar action goes with the object that carried it.
    delete field->findChild<QObject*>(QStringLiteral("toolbarSearchAction"), Qt::FindDirectChildrenOnly);
    if (values.action) {
        // This child is the connection's context, so deleting it ends the connection. A field
        // added twice, first with action A and then with B, therefore sends only B.
        auto* sender = new QObject(field);
        sender->setObjectName(QStringLiteral("toolbarSearchAction"));
        // Qt emits textChanged for changes made by code as well, so setText on the field also
        // sends the action.
        QObject::connect(field, &QLineEdit::textChanged, sender, [field, action = *values.action, target = values.target] {
            platform::ActionRouter::sendAction(action, target, field);
        });
    }
    const QString identifier = values.identifier.value_or(freshIdentifier());
    auto platformItem = std::make_shared<platform::ToolbarItem>(identifier);
    platformItem->setView(field);
    auto item = std::make_shared<DynamicToolbarItem>(identifier);
    item->item = std::move(platformItem);
    item->update = updating(field, std::move(update));
    addItem(std::move(item));
    return field;
}

QSplitter* DynamicToolbarItemContainer::addSplitView(const std::function<void(DynamicToolbarItem::SplitViewSettings&)>& settings)
{
    DynamicToolbarItem::SplitViewSettings values;
    settings(values);
    const QString identifier = values.identifier.value_or(freshIdentifier());
    auto platformItem = std::make_shared<platform::ToolbarItem>(identifier);
    QSplitter* splitView = values.splitView;
    // A splitter made here has no parent and is deleted once its platform item is destroyed. One
    // given in the record is not tied to the item's life.
    if (!splitView) {
        splitView = new QSplitter;
        QObject::connect(platformItem.get(), &QObject::destroyed, splitView, &QObject::deleteLater);
    }
    // A separator that stands where the split view's divider is.
    platformItem->setSeparator(true);
    // Stored as a plain QObject pointer, so a reader has to take it out as QObject* and cast it
    // back to QSplitter.
    platformItem->setProperty("splitView", QVariant::fromValue(static_cast<QObject*>(splitView)));
    platformItem->setProperty("dividerIndex", values.index.value_or(0));
    auto item = std::make_shared<DynamicToolbarItem>(identifier);
    item->item = std::move(platformItem);
    // This item has no update closure, and a reload passes over it.
    addItem(std::move(item));
    return splitView;
}

// Does what image and title groups share: applies the remaining record fields, then wraps the
// group and adds it. Subitems and representation are touched only when the record has them, so the
// group's own stay otherwise.
void DynamicToolbarItemContainer::addGroup(std::shared_ptr<platform::ToolbarItemGroup> group, const DynamicToolbarItem::ButtonGroupSettings& values,
    std::function<void(DynamicToolbarItem&, platform::ToolbarItemGroup&)> update)
{
    group->setNavigational(values.isNavigational.value_or(false));
    group->setToolTip(values.displayName.value_or(QString()));
    group->setLabel(values.displayName.value_or(QString()));
    if (values.subitems)
        group->setSubitems(*values.subitems);
    if (values.controlRepresentation)
        group->setControlRepresentation(*values.controlRepresentation);
    auto item = std::make_shared<DynamicToolbarItem>(group->identifier());
    // The closure needs the raw pointer, so it is made before the move on the next line empties
    // `group`.
    item->update = updating(group.get(), std::move(update));
    item->item = std::move(group);
    addItem(std::move(item));
}

void DynamicToolbarItemContainer::addImageGroup(const std::function<void(DynamicToolbarItem::ButtonGroupSettings&)>& settings,
    std::function<void(DynamicToolbarItem&, platform::ToolbarItemGroup&)> update)
{
    DynamicToolbarItem::ButtonGroupSettings values;
    settings(values);
    std::vector<QIcon> images;
    for (const QString& name : values.imageNames.value_or(QStringList())) {
        // Names without an image are left out, so three names of which one is unknown give two
        // images.
        if (auto image = symbolOrNamedImage(name))
            images.push_back(std::move(*image));
    }
    auto group = platform::ToolbarItemGroup::withImages(values.identifier.value_or(freshIdentifier()), images,
        values.selectionMode.value_or(platform::ToolbarItemGroup::SelectionMode::selectOne), values.titles, values.target,
        values.action.value_or(QByteArray()));
    group->control()->setImageSize(values.imageSize.value_or(defaultImageSize));
    addGroup(std::move(group), values, std::move(update));
}

void DynamicToolbarItemContainer::addTitleGroup(const std::function<void(DynamicToolbarItem::ButtonGroupSettings&)>& settings,
    std::function<void(DynamicToolbarItem&, platform::ToolbarItemGroup&)> update)
{
    DynamicToolbarItem::ButtonGroupSettings values;
    settings(values);
    auto group = platform::ToolbarItemGroup::withTitles(values.identifier.value_or(freshIdentifier()), values.titles.value_or(QStringList()),
        values.selectionMode.value_or(platform::ToolbarItemGroup::SelectionMode::selectOne), values.titles, values.target,
        values.action.value_or(QByteArray()));
    // addGroup takes the group by move, which leaves `group` null, so the pointer for the
    // selection is taken first.
    auto* shared = group.get();
    addGroup(std::move(group), values, std::move(update));
    // Selection comes after addGroup, which may still replace the subitems. Without an index the
    // group's own selection stands.
    if (values.selectedIndex)
        shared->setSelectedIndex(*values.selectedIndex);
}

void DynamicToolbarItemContainer::addMenuButton(const std::function<void(DynamicToolbarItem::MenuButtonSettings&)>& settings,
    std::function<void(DynamicToolbarItem&, platform::MenuToolbarItem&)> update)
{
    DynamicToolbarItem::MenuButtonSettings values;
    settings(values);
    // The record's identifier is not used: every menu button is an item of its own.
    auto menuItem = std::make_shared<platform::MenuToolbarItem>(freshIdentifier());
    menuItem->setShowsIndicator(values.showsIndicator.value_or(true));
    menuItem->setNavigational(values.isNavigational.value_or(false));
    menuItem->setToolTip(values.displayName.value_or(QString()));
    menuItem->setLabel(values.displayName.value_or(QString()));
    // The tool tip is set on the item and on its button.
    menuItem->button()->setToolTip(values.displayName.value_or(QString()));
    // Without a menu in the record the item gets a new, empty one.
    menuItem->setMenu(values.menu ? values.menu.data() : new QMenu);
    if (values.imageName)
        menuItem->setItemImage(symbolOrNamedImage(*values.imageName).value_or(QIcon()), values.imageSize.value_or(defaultImageSize));
    // The identifier is read back from the menu item, as it was made fresh above and both objects
    // must carry the same one.
    auto item = std::make_shared<DynamicToolbarItem>(menuItem->identifier());
    item->update = updating(menuItem.get(), std::move(update));
    item->item = std::move(menuItem);
    addItem(std::move(item));
}

} // namespace corvane
