#pragma once

#include <QtCore/QStringList>

#include <memory>

namespace platform {

class TouchBarDelegate;
class TouchBarItem;

// The model of a touch bar: the identifiers it would show, in order, and the
// delegate that makes their items. No hardware shows it on this system.
class TouchBar {
public:
    const QStringList& defaultItemIdentifiers() const { return identifiers; }
    void setDefaultItemIdentifiers(QStringList itemIdentifiers) { identifiers = std::move(itemIdentifiers); }

    TouchBarDelegate* delegate() const { return itemDelegate; }
    void setDelegate(TouchBarDelegate* delegate) { itemDelegate = delegate; }

    // The delegate's item for an identifier, or nullptr.
    std::shared_ptr<TouchBarItem> itemForIdentifier(const QString& identifier);

private:
    QStringList identifiers;
    TouchBarDelegate* itemDelegate = nullptr;
};

} // namespace platform
