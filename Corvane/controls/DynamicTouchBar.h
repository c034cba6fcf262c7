#pragma once

#include "Corvane/controls/DynamicTouchBarItemContainer.h"
#include "Corvane/controls/DynamicTouchBarItemSet.h"
#include "Platform/appkit/TouchBar.h"
#include "Platform/appkit/TouchBarDelegate.h"

#include <functional>
#include <memory>
#include <vector>

namespace corvane {

// A touch bar described by item sets: on every reload it shows the items of
// the first set whose test answers true, after refreshing them through their
// update closures. Nothing displays a touch bar on this system; the model,
// its identifiers and items are kept all the same. Main thread only.
class DynamicTouchBar : public DynamicTouchBarItemContainer, public platform::TouchBarDelegate {
public:
    DynamicTouchBar();
    DynamicTouchBar(const DynamicTouchBar&) = delete;
    DynamicTouchBar& operator=(const DynamicTouchBar&) = delete;

    platform::TouchBar& touchBar() { return bar; }
    const std::shared_ptr<DynamicTouchBarItemSet>& displayedItemSet() const { return displayed; }

    void addItemSet(std::function<bool()> isEnabled);
    const std::vector<std::shared_ptr<DynamicTouchBarItemSet>>& itemSets() const { return sets; }
    using DynamicTouchBarItemContainer::addItem;
    // Appends to the last registered set; dropped when there is none.
    void addItem(std::shared_ptr<DynamicTouchBarItem> item) override;

    void reloadDisplayedItems();
    std::shared_ptr<platform::TouchBarItem> makeItem(const QString& identifier) const;
    std::shared_ptr<platform::TouchBarItem> makeItem(platform::TouchBar& touchBar, const QString& identifier) override;

private:
    platform::TouchBar bar;
    std::shared_ptr<DynamicTouchBarItemSet> displayed;
    std::vector<std::shared_ptr<DynamicTouchBarItemSet>> sets;
};

} // namespace corvane
