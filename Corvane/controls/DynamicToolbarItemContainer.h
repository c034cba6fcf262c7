#pragma once

#include "Corvane/controls/DynamicToolbarItem.h"
#include "Platform/appkit/MenuToolbarItem.h"
#include "Platform/appkit/ToolbarItemGroup.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace corvane {

// Something that toolbar items are added to, with the builders that describe
// an item once: each builder fills its settings record through the given
// closure (called once, on a record whose fields are all empty), makes the
// item, hands it to addItem and, when an update is given, makes the item's
// update closure call it with the item and the made control.
class DynamicToolbarItemContainer {
public:
    virtual ~DynamicToolbarItemContainer() = default;

    virtual void addItem(std::shared_ptr<DynamicToolbarItem> item) = 0;

    // An item for one of the toolbar's standard identifiers (spaces, separator).
    void addItem(const QString& identifier);

    template <typename CreateView, typename View = std::remove_pointer_t<std::invoke_result_t<CreateView>>>
    View* addViewItem(const std::optional<QString>& identifier, std::optional<bool> isNavigational, const std::optional<QString>& displayName,
        CreateView&& createView, std::function<void(DynamicToolbarItem&, View&)> update = {})
    {
        View* view = createView();
        QPointer<View> guarded(view);
        addMadeView(identifier, isNavigational, displayName, view, [guarded, update = std::move(update)](DynamicToolbarItem& item) {
            if (update && guarded)
                update(item, *guarded);
        });
        return view;
    }

    QToolButton* addImageButton(const std::function<void(DynamicToolbarItem::ImageButtonSettings&)>& settings,
        std::function<void(DynamicToolbarItem&, QToolButton&)> update = {});
    QLineEdit* addSearchField(const std::function<void(DynamicToolbarItem::SearchFieldSettings&)>& settings,
        std::function<void(DynamicToolbarItem&, QLineEdit&)> update = {});
    QSplitter* addSplitView(const std::function<void(DynamicToolbarItem::SplitViewSettings&)>& settings);
    void addImageGroup(const std::function<void(DynamicToolbarItem::ButtonGroupSettings&)>& settings,
        std::function<void(DynamicToolbarItem&, platform::ToolbarItemGroup&)> update = {});
    void addTitleGroup(const std::function<void(DynamicToolbarItem::ButtonGroupSettings&)>& settings,
        std::function<void(DynamicToolbarItem&, platform::ToolbarItemGroup&)> update = {});
    void addMenuButton(const std::function<void(DynamicToolbarItem::MenuButtonSettings&)>& settings,
        std::function<void(DynamicToolbarItem&, platform::MenuToolbarItem&)> update = {});

private:
    void addMadeView(const std::optional<QString>& identifier, std::optional<bool> isNavigational, const std::optional<QString>& displayName,
        QWidget* view, std::function<void(DynamicToolbarItem&)> update);
    void addGroup(std::shared_ptr<platform::ToolbarItemGroup> group, const DynamicToolbarItem::ButtonGroupSettings& values,
        std::function<void(DynamicToolbarItem&, platform::ToolbarItemGroup&)> update);
};

} // namespace corvane
