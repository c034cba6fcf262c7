#pragma once

#include "Platform/appkit/TouchBarItem.h"

#include <QtCore/QString>

#include <functional>
#include <memory>

namespace corvane {

// The description of one touch bar item: its identifier, the item made for
// it (none for the touch bar's standard identifiers), whether it is left off
// the bar, and the closure that refreshes it on every reload of its set.
class DynamicTouchBarItem {
public:
    explicit DynamicTouchBarItem(QString identifier) : itemIdentifier(std::move(identifier)) {}
    virtual ~DynamicTouchBarItem() = default;

    const QString& identifier() const { return itemIdentifier; }

    std::shared_ptr<platform::TouchBarItem> item;
    bool removedFromBar = false;
    std::function<void(DynamicTouchBarItem&)> update;

private:
    const QString itemIdentifier;
};

} // namespace corvane
