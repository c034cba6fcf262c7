#pragma once

#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/SharedFrames.h"
#include "Vellora/model/TimelapseFrame.h"

#include "Platform/foundation/Size.h"
#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellora {

// Turns one frame of a time-lapse into an image with the edit settings
// applied: the one place where the settings meet the pixels, for the player
// and for every exported frame. A caller fills the fields, then asks for the
// source image and the edited image, in that order. Stages: the source as
// loaded; the edited image (deflicker correction on the source, then rotation
// and flip, crop and the nine adjustments); the blended image (the edited
// image mixed with the frames before it). Every stage is a lazy recipe;
// nothing is computed until the caller renders one.
//
// A renderer keeps nothing between frames: a caller that blends keeps the
// window of earlier edited images and passes it in `blendingWindow`.
struct ImageRenderer {
    using Step = RenderingSteps;

    explicit ImageRenderer(std::shared_ptr<const platform::RenderContext> context);

    // Shared with the correctors and blenders; draws `renderedImage`.
    std::shared_ptr<const platform::RenderContext> context;
    // The frame to render, and the frame index the adjustments are taken at.
    std::int64_t index = 0;
    Step steps;
    // Only the larger side counts: above 0, a thumbnail no larger than it is
    // decoded instead of the full image.
    platform::Size imageSize;
    TimelapseEdition edition;
    std::optional<double> originalLuminance;
    std::optional<double> expectedLuminance;
    // Edited images of the frames before this one, oldest first; read only.
    std::vector<platform::ImageRecipe> blendingWindow;
    // Shared, so that a renderer per frame copies no list of frames.
    SharedFrames frames;
    std::optional<platform::ImageRecipe> sourceImage;
    std::optional<platform::ImageRecipe> editedImage;
    std::optional<platform::ImageRecipe> blendedImage;
    std::optional<platform::Image> renderedImage;
    // Why the last load or drawing gave no image: which file, and what the
    // image library said. Empty after a success.
    std::string failureReason;

    // The frame at `index`; none when the index is out of range.
    std::optional<TimelapseFrame> frame() const;

    // A thumbnail when `imageSize` has a side above 0, else the full image.
    void createSourceImage();
    // An upright thumbnail of at most that many pixels on its longer side.
    // No frame or no thumbnail leaves `sourceImage` as it was.
    void loadSourceImage(double maximumPixelSize);
    // The full image, turned upright by its EXIF orientation, read lazily.
    // An unreadable file makes `sourceImage` none; no frame leaves it as it was.
    void loadSourceImage();
    // Runs the steps; without a source image nothing changes.
    void createEditedImage();
    // Draws `blendedImage` over its whole extent; without one, or when it
    // cannot be drawn, `renderedImage` stays as it was.
    void createRenderedImage();
};

} // namespace vellora
