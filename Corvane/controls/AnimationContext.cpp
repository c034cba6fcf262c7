/*
 * Keeps a static stack of open groups, each pairing a duration with a Qt parallel group that
 * collects animations. Running a group pushes an entry, calls the changes, pops the entry and only
 * then starts what was collected. The duration read and the animations added during the changes
 * therefore both refer to the top entry.
 */
#include "Corvane/controls/AnimationContext.h"

#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QTimer>

#include <vector>

namespace corvane {

namespace {

struct OpenGroup {
    int milliseconds;
    QParallelAnimationGroup* animations;
};

std::vector<OpenGroup>& openGroups()
{
    static std::vector<OpenGroup> groups;
    return groups;
}

} // namespace

int AnimationContext::currentMilliseconds()
{
    const auto& groups = openGroups();
    return groups.empty() ? defaultMilliseconds : groups.back().milliseconds;
}

void AnimationContext::runAnimationGroup(int milliseconds, const std::function<void()>& changes,
    std::function<void()> completion)
{
    auto* animations = new QParallelAnimationGroup;
    openGroups().push_back({std::max(milliseconds, 0), animations});
    if (changes)
        changes();
    openGroups().pop_back();
    // An empty group would finish inside start(), so the zero timer is what defers the completion
    // to the event loop.
    if (animations->animationCount() == 0) {
        delete animations;
        if (completion)
            QTimer::singleShot(0, std::move(completion));
        return;
    }
    if (completion)
        QObject::connect(animations, &QAbstractAnimation::finished, std::move(completion));
    // A nested group starts here on its own and is not added to the outer one, whose completion
    // does not wait for it.
    animations->start(QAbstractAnimation::DeleteWhenStopped);
}

void AnimationContext::runWithNoAnimation(const std::function<void()>& changes)
{
    runAnimationGroup(0, changes);
}

void AnimationContext::add(QAbstractAnimation* animation)
{
    auto& groups = openGroups();
    if (groups.empty())
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    else
        groups.back().animations->addAnimation(animation);
}

} // namespace corvane
