#pragma once

#include "Platform/appkit/Toolbar.h"
#include "Platform/appkit/ToolbarDelegate.h"
#include "Platform/appkit/ToolbarItem.h"

#include <memory>

namespace corvane {

// A toolbar with three fixed slots, left, centre and right, each a plain
// 80 x 32 view that the window fills with its own controls, the centre one
// between two flexible spaces. Its identifier is always "DividedToolbar".
class DividedToolbar : public platform::Toolbar, public platform::ToolbarDelegate {
    Q_OBJECT

public:
    explicit DividedToolbar(QWidget* parent = nullptr);

    // Offered to clients; the toolbar's items do not depend on them.
    bool showLeftItemView = true;
    bool showCenterItemView = true;
    bool showRightItemView = true;

    QWidget* leftItemView() const { return leftView; }
    QWidget* centerItemView() const { return centerView; }
    QWidget* rightItemView() const { return rightView; }

    // Each made on first use and kept.
    const std::shared_ptr<platform::ToolbarItem>& leftToolbarItem();
    const std::shared_ptr<platform::ToolbarItem>& centerToolbarItem();
    const std::shared_ptr<platform::ToolbarItem>& rightToolbarItem();

    std::shared_ptr<platform::ToolbarItem> itemForIdentifier(platform::Toolbar& toolbar, const QString& identifier, bool willBeInserted) override;
    QStringList defaultItemIdentifiers(platform::Toolbar& toolbar) override;
    // Whatever this toolbar's default identifiers are.
    QStringList allowedItemIdentifiers(platform::Toolbar& toolbar) override;

private:
    const std::shared_ptr<platform::ToolbarItem>& slotItem(std::shared_ptr<platform::ToolbarItem>& item, const char* identifier, QWidget* view);

    QWidget* leftView;
    QWidget* centerView;
    QWidget* rightView;
    std::shared_ptr<platform::ToolbarItem> leftItem;
    std::shared_ptr<platform::ToolbarItem> centerItem;
    std::shared_ptr<platform::ToolbarItem> rightItem;
};

} // namespace corvane
