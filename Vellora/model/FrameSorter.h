#pragma once

#include "Vellora/model/SharedFrames.h"
#include "Vellora/model/Timelapse.h"

#include "Corvane/foundation/collections/KeyedOrder.h"
#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThreadPool>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vellora {

// Sorts a time-lapse's frames without holding the main thread: each frame's
// key and the order of a stable sort by the keys are made on the shared pool
// from the frames as they stood when asked; the main thread then puts the
// frames in that order as one undoable edit (Timelapse::arrangeFrames), which
// changes nothing when they already stand in it. Frames that changed
// meanwhile are sorted again; a later sort replaces an earlier one still
// running. Main thread only.
class FrameSorter : public std::enable_shared_from_this<FrameSorter> {
public:
    // `timelapse` must outlive the sorter.
    static std::shared_ptr<FrameSorter> make(Timelapse& timelapse);

    FrameSorter(const FrameSorter&) = delete;
    FrameSorter& operator=(const FrameSorter&) = delete;

    // A sort was asked for and its order is not applied yet.
    bool isSorting() const { return asked != finished; }

    // Sorts by the keys of the key functions `makeKeyOf` makes, compared
    // with < (corvane::stableOrderByKey); each key function is used from one
    // thread.
    template <typename MakeKeyOf>
    void sort(MakeKeyOf makeKeyOf)
    {
        const std::uint64_t request = ++asked;
        const SharedFrames frames(timelapse.frames());
        platform::workPool().start([weakSelf = weak_from_this(), request, frames, makeKeyOf] {
            std::vector<std::size_t> order = corvane::stableOrderByKey(frames.vector(), makeKeyOf);
            platform::MainThread::async([weakSelf, request, frames, makeKeyOf, order = std::move(order)]() mutable {
                if (const auto self = weakSelf.lock())
                    self->finish(request, frames, std::move(order), [makeKeyOf](FrameSorter& sorter) { sorter.sort(makeKeyOf); });
            });
        });
    }

private:
    explicit FrameSorter(Timelapse& sorted) : timelapse(sorted) {}

    // On the main thread, with the order of `frames`; `sortAgain` asks the same sort anew.
    void finish(std::uint64_t request, const SharedFrames& frames, std::vector<std::size_t> order,
                const std::function<void(FrameSorter&)>& sortAgain);

    Timelapse& timelapse;
    std::uint64_t asked = 0;
    std::uint64_t finished = 0;
};

} // namespace vellora
