/*
 * Builds a toolbar item whose view is one SegmentedControl fed from a list of subitems. The
 * factories make the subitems from images or titles, and setSubitems() copies their title, image
 * and label into the segments. A click comes back from the control as a signal and goes out as the
 * group's own action, with the group as sender; the subitems' actions play no part.
 */
#include "Platform/appkit/ToolbarItemGroup.h"

#include "Platform/appkit/ActionRouter.h"

#include <functional>

namespace platform {

namespace {

// A group of `count` subitems, each filled by `fill` and labelled in order.
std::shared_ptr<ToolbarItemGroup> makeGroup(const QString& identifier, qsizetype count, const std::function<void(ToolbarItem&, qsizetype)>& fill,
    ToolbarItemGroup::SelectionMode mode, const std::optional<QStringList>& labels, QObject* target, const QByteArray& action)
{
    std::vector<std::shared_ptr<ToolbarItem>> subitems;
    for (qsizetype index = 0; index < count; ++index) {
        auto subitem = std::make_shared<ToolbarItem>(QString());
        fill(*subitem, index);
        // Labels may be fewer than the segments: with two labels for three images, the third
        // subitem stays unlabelled. Surplus labels are not used here.
        if (labels && index < labels->size())
            subitem->setLabel(labels->at(index));
        subitems.push_back(std::move(subitem));
    }
    auto group = std::make_shared<ToolbarItemGroup>(identifier);
    group->setSubitems(std::move(subitems));
    group->setSelectionMode(mode);
    group->setTarget(target);
    group->setAction(action);
    return group;
}

} // namespace

std::shared_ptr<ToolbarItemGroup> ToolbarItemGroup::withImages(const QString& identifier, const std::vector<QIcon>& images, SelectionMode mode,
    const std::optional<QStringList>& labels, QObject* target, const QByteArray& action)
{
    auto group = makeGroup(
        identifier, qsizetype(images.size()), [&images](ToolbarItem& subitem, qsizetype index) { subitem.setImage(images[size_t(index)]); }, mode, labels,
        target, action);
    // Keeps the list as it was given, since the subitems hold only the labels that found a
    // segment.
    group->groupLabels = labels;
    return group;
}

std::shared_ptr<ToolbarItemGroup> ToolbarItemGroup::withTitles(const QString& identifier, const QStringList& titles, SelectionMode mode,
    const std::optional<QStringList>& labels, QObject* target, const QByteArray& action)
{
    auto group = makeGroup(
        identifier, titles.size(), [&titles](ToolbarItem& subitem, qsizetype index) { subitem.setTitle(titles[index]); }, mode, labels, target, action);
    group->groupLabels = labels;
    return group;
}

ToolbarItemGroup::ToolbarItemGroup(QString identifier) : ToolbarItem(std::move(identifier)), segments(new SegmentedControl)
{
    // As the item's view the control belongs to the item, so the plain pointer in segments needs
    // no delete.
    setView(segments);
    connect(segments, &SegmentedControl::segmentClicked, this, [this] {
        if (!action().isEmpty())
            ActionRouter::sendAction(action(), target(), this);
    });
}

void ToolbarItemGroup::setSubitems(std::vector<std::shared_ptr<ToolbarItem>> subitems)
{
    parts = std::move(subitems);
    // The segments must exist before they are filled by index.
    segments->setSegmentCount(int(parts.size()));
    for (int index = 0; index < int(parts.size()); ++index) {
        const auto& part = parts[size_t(index)];
        // These values are copied once; a later change to a subitem does not reach its segment
        // until setSubitems() is called again.
        segments->setLabel(index, part->title());
        segments->setImage(index, part->image());
        segments->setToolTip(index, part->label());
    }
}

void ToolbarItemGroup::setSelectionMode(SelectionMode selectionMode)
{
    mode = selectionMode;
    // The mode is carried over by its number, so the values of SelectionMode must stay matched to
    // those of SegmentedControl::TrackingMode.
    segments->setTrackingMode(SegmentedControl::TrackingMode(int(selectionMode)));
}

} // namespace platform
