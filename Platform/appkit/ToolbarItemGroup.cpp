#include "Platform/appkit/ToolbarItemGroup.h"

#include "Platform/appkit/ActionRouter.h"

namespace platform {

namespace {

std::shared_ptr<ToolbarItemGroup> makeGroup(const QString& identifier, std::vector<std::shared_ptr<ToolbarItem>> subitems,
    ToolbarItemGroup::SelectionMode mode, const std::optional<QStringList>& labels, QObject* target, const QByteArray& action)
{
    if (labels) {
        for (size_t index = 0; index < subitems.size() && index < size_t(labels->size()); ++index)
            subitems[index]->setLabel(labels->at(qsizetype(index)));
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
    std::vector<std::shared_ptr<ToolbarItem>> subitems;
    for (const QIcon& image : images) {
        auto subitem = std::make_shared<ToolbarItem>(QString());
        subitem->setImage(image);
        subitems.push_back(std::move(subitem));
    }
    auto group = makeGroup(identifier, std::move(subitems), mode, labels, target, action);
    group->groupLabels = labels;
    return group;
}

std::shared_ptr<ToolbarItemGroup> ToolbarItemGroup::withTitles(const QString& identifier, const QStringList& titles, SelectionMode mode,
    const std::optional<QStringList>& labels, QObject* target, const QByteArray& action)
{
    std::vector<std::shared_ptr<ToolbarItem>> subitems;
    for (const QString& title : titles) {
        auto subitem = std::make_shared<ToolbarItem>(QString());
        subitem->setTitle(title);
        subitems.push_back(std::move(subitem));
    }
    auto group = makeGroup(identifier, std::move(subitems), mode, labels, target, action);
    group->groupLabels = labels;
    return group;
}

ToolbarItemGroup::ToolbarItemGroup(QString identifier) : ToolbarItem(std::move(identifier)), segments(new SegmentedControl)
{
    setView(segments);
    connect(segments, &SegmentedControl::segmentClicked, this, [this] {
        if (!action().isEmpty())
            ActionRouter::sendAction(action(), target(), this);
    });
}

void ToolbarItemGroup::setSubitems(std::vector<std::shared_ptr<ToolbarItem>> subitems)
{
    parts = std::move(subitems);
    segments->setSegmentCount(int(parts.size()));
    for (int index = 0; index < int(parts.size()); ++index) {
        const auto& part = parts[size_t(index)];
        segments->setLabel(index, part->title());
        segments->setImage(index, part->image());
        segments->setToolTip(index, part->label());
    }
}

void ToolbarItemGroup::setSelectionMode(SelectionMode selectionMode)
{
    mode = selectionMode;
    segments->setTrackingMode(SegmentedControl::TrackingMode(int(selectionMode)));
}

} // namespace platform
