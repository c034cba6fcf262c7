#pragma once

#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"

#include "testing/TemporaryFolder.h"

#include <functional>
#include <memory>
#include <vector>

namespace vellora_testing {

// A frame player that renders five real grey frames, lighter from each to
// the next; the first four lie (480 x 240), the last one stands (240 x 480).
struct GreyFramePlayer {
    static constexpr int count = 5;

    GreyFramePlayer();
    ~GreyFramePlayer();

    // The grey (0 to 255) that frame `index` shows as.
    static int grey(int index);
    // Asks for frame `index` and waits until the player delivered it and `shown` holds.
    bool deliver(int index, const std::function<bool()>& shown);

    TemporaryFolder files;
    std::vector<vellora::TimelapseFrame> frames;
    std::shared_ptr<vellora::Timelapse> timelapse = std::make_shared<vellora::Timelapse>();
    std::shared_ptr<vellora::FramePlayer> player;
};

} // namespace vellora_testing
