#pragma once

#include "Platform/appkit/SegmentedControl.h"
#include "Platform/appkit/ToolbarItem.h"

#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// A toolbar item made of several subitems shown as the segments of one
// control; a click on a segment selects it as the selection mode says and
// sends the group's action.
class ToolbarItemGroup : public ToolbarItem {
    Q_OBJECT

public:
    enum class SelectionMode { selectOne = 0, selectAny = 1, momentary = 2 };
    enum class ControlRepresentation { automatic = 0, expanded = 1, collapsed = 2 };

    // One segment per image, or per title; `labels` are the subitems' labels.
    static std::shared_ptr<ToolbarItemGroup> withImages(const QString& identifier, const std::vector<QIcon>& images, SelectionMode mode,
        const std::optional<QStringList>& labels, QObject* target, const QByteArray& action);
    static std::shared_ptr<ToolbarItemGroup> withTitles(const QString& identifier, const QStringList& titles, SelectionMode mode,
        const std::optional<QStringList>& labels, QObject* target, const QByteArray& action);

    explicit ToolbarItemGroup(QString identifier);

    SegmentedControl* control() const { return segments; }
    const std::vector<std::shared_ptr<ToolbarItem>>& subitems() const { return parts; }
    // Replaces the subitems; the control gets one segment per subitem, with its title or image.
    void setSubitems(std::vector<std::shared_ptr<ToolbarItem>> subitems);
    // The labels the group was made with (as given, whatever the segment count).
    const std::optional<QStringList>& labels() const { return groupLabels; }

    SelectionMode selectionMode() const { return mode; }
    void setSelectionMode(SelectionMode selectionMode);
    ControlRepresentation controlRepresentation() const { return representation; }
    void setControlRepresentation(ControlRepresentation value) { representation = value; }
    int selectedIndex() const { return segments->selectedSegment(); }
    void setSelectedIndex(int index) { segments->setSelectedSegment(index); }

private:
    SegmentedControl* segments;
    std::vector<std::shared_ptr<ToolbarItem>> parts;
    std::optional<QStringList> groupLabels;
    SelectionMode mode = SelectionMode::selectOne;
    ControlRepresentation representation = ControlRepresentation::automatic;
};

} // namespace platform
