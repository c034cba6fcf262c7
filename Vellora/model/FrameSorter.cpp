/*
 * Applies a finished background sort, or drops or repeats it when it has gone out of date.
 */
#include "Vellora/model/FrameSorter.h"

namespace vellora {

std::shared_ptr<FrameSorter> FrameSorter::make(Timelapse& timelapse)
{
    return std::shared_ptr<FrameSorter>(new FrameSorter(timelapse));
}

void FrameSorter::finish(std::uint64_t request, const SharedFrames& frames, std::vector<std::size_t> order,
                         const std::function<void(FrameSorter&)>& sortAgain)
{
    // A newer sort has raised asked since, and its own finish will settle the order.
    if (request != asked)
        return;
    // The order holds indexes into the snapshot, so it fits only frames that are unchanged.
    if (!(frames == timelapse.frames())) {
        sortAgain(*this);
        return;
    }
    finished = request;
    timelapse.arrangeFrames(std::move(order));
}

} // namespace vellora
