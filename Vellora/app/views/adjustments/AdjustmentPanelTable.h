#pragma once

#include <memory>
#include <vector>

class QWidget;

namespace vellora {

class AdjustmentPanel;
class FramePlayer;

// The nine adjustment panels over one frame player, made from the one table of
// their sliders, in the order the adjustments section stacks them:
// temperature, motion, noise reduction, colour controls, light, exposure,
// gamma, hue, sepia. The panels are children of `parent`.
std::vector<AdjustmentPanel*> makeAdjustmentPanels(const std::shared_ptr<FramePlayer>& framePlayer, QWidget* parent);

} // namespace vellora
