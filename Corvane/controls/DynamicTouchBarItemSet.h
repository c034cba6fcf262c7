#pragma once

#include "Corvane/controls/DynamicTouchBarItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace corvane {

// The items of one touch bar layout, in bar order, and its enabled test.
struct DynamicTouchBarItemSet {
    std::vector<std::shared_ptr<DynamicTouchBarItem>> items;
    std::function<bool()> isEnabled;
};

} // namespace corvane
