#pragma once

#include "Platform/appkit/Toolbar.h"
#include "Platform/appkit/ToolbarDelegate.h"

namespace corvane {

// A toolbar that holds nothing but a flexible space: a window gets the
// toolbar band without a control. Its identifier is always "EmptyToolbar".
class EmptyToolbar : public platform::Toolbar, public platform::ToolbarDelegate {
    Q_OBJECT

public:
    explicit EmptyToolbar(QWidget* parent = nullptr);

    // A new plain item for any identifier.
    std::shared_ptr<platform::ToolbarItem> itemForIdentifier(platform::Toolbar& toolbar, const QString& identifier, bool willBeInserted) override;
    QStringList defaultItemIdentifiers(platform::Toolbar& toolbar) override;
    QStringList allowedItemIdentifiers(platform::Toolbar& toolbar) override;
};

} // namespace corvane
