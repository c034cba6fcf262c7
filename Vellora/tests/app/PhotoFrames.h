#pragma once

#include "Vellora/model/TimelapseFrame.h"

#include "testing/TemporaryFolder.h"

#include <vector>

namespace vellora_testing {

// `count` JPEG files of a landscape (a sky over a hill, with a sun), 1200 x
// 800, for tests whose grabs show a real frame in the player.
std::vector<vellora::TimelapseFrame> writePhotoFrames(TemporaryFolder& files, int count);

} // namespace vellora_testing
