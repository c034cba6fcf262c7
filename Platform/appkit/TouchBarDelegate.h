#pragma once

#include <QtCore/QString>

#include <memory>

namespace platform {

class TouchBar;
class TouchBarItem;

// Makes the items of a TouchBar. The touch bar does not own its delegate.
class TouchBarDelegate {
public:
    virtual ~TouchBarDelegate() = default;
    virtual std::shared_ptr<TouchBarItem> makeItem(TouchBar& touchBar, const QString& identifier) = 0;
};

} // namespace platform
