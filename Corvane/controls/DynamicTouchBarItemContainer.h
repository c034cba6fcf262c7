#pragma once

#include "Corvane/controls/DynamicTouchBarItem.h"
#include "Corvane/controls/DynamicTouchBarItemButtonSettings.h"

#include <QtCore/QPointer>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>
#include <type_traits>

namespace corvane {

// Something that touch bar items are added to, with the builders that
// describe an item once. Every item a builder makes gets a fresh identifier.
class DynamicTouchBarItemContainer {
public:
    virtual ~DynamicTouchBarItemContainer() = default;

    virtual void addItem(std::shared_ptr<DynamicTouchBarItem> item) = 0;

    // An item for one of the touch bar's standard identifiers.
    void addItem(const QString& identifier);

    template <typename CreateView, typename View = std::remove_pointer_t<std::invoke_result_t<CreateView>>>
    View* addViewItem(CreateView&& create, std::function<void(DynamicTouchBarItem&, View&)> update = {})
    {
        View* view = create();
        addMadeView(view, [guarded = QPointer<View>(view), update = std::move(update)](DynamicTouchBarItem& item) {
            if (update && guarded)
                update(item, *guarded);
        });
        return view;
    }

    // A button filled from the settings the closure gives.
    QToolButton* addButton(const std::function<void(DynamicTouchBarItemButtonSettings&)>& settings,
        std::function<void(DynamicTouchBarItem&, QToolButton&)> update = {});

private:
    void addMadeView(QWidget* view, std::function<void(DynamicTouchBarItem&)> update);
};

} // namespace corvane
