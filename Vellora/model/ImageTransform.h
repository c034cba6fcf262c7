#pragma once

#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/SameRegion.h"

#include "Corvane/foundation/coding/GeometryCoding.h"
#include "Corvane/foundation/coding/RecordFields.h"
#include "Corvane/graphics/IntSize.h"
#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/Size.h"
#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

namespace vellora {

// The frame geometry of the edit settings: an optional crop (a region in
// units of the image's width and height, fitted to a ratio), a quarter turn
// and a flip, the same for every frame. This is the settings half: sizes,
// differences, coding and rows; drawing it onto an image reads these values.
struct ImageTransform {
    struct RotationCases {
        enum Case { none, left, right };
        static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{{{none, "none"}, {left, "left"}, {right, "right"}}};
        static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
    };
    class Rotation : public platform::StringEnumeration<Rotation, RotationCases> {
    public:
        using StringEnumeration::StringEnumeration;
        // Radians, counter-clockwise with y up: left +pi/2, right -pi/2.
        double angle() const;
        Rotation toggledLeft() const { return *this == left ? none : left; }
        Rotation toggledRight() const { return *this == right ? none : right; }
        QString localizedDescription() const;
    };

    struct FlipCases {
        enum Case { none, vertical, horizontal, bothAxes };
        static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{
            {{none, "none"}, {vertical, "vertical"}, {horizontal, "horizontal"}, {bothAxes, "bothAxes"}}};
        static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
    };
    class Flip : public platform::StringEnumeration<Flip, FlipCases> {
    public:
        using StringEnumeration::StringEnumeration;
        bool isVertical() const { return *this == vertical || *this == bothAxes; }
        bool isHorizontal() const { return *this == horizontal || *this == bothAxes; }
        Flip flippedVertical() const { return from(!isVertical(), isHorizontal()); }
        Flip flippedHorizontal() const { return from(isVertical(), !isHorizontal()); }
        // The scale factors (x, y): -1 on each mirrored axis.
        platform::Size scaleFactors() const { return {isHorizontal() ? -1.0 : 1.0, isVertical() ? -1.0 : 1.0}; }
        QString localizedDescription() const;

    private:
        static Flip from(bool vertical, bool horizontal);
    };

    struct CropRatioCases {
        enum Case { freeform, square, ratio16w10h, ratio16w9h, ratio9w16h, ratio8w10h, ratio5w7h, ratio4w3h, ratio3w5h, ratio3w2h };
        static constexpr std::array<platform::RawValueCase<Case>, 10> rawValues{{
            {freeform, "freeform"},
            {square, "square"},
            {ratio16w10h, "ratio16w10h"},
            {ratio16w9h, "ratio16w9h"},
            {ratio9w16h, "ratio9w16h"},
            {ratio8w10h, "ratio8w10h"},
            {ratio5w7h, "ratio5w7h"},
            {ratio4w3h, "ratio4w3h"},
            {ratio3w5h, "ratio3w5h"},
            {ratio3w2h, "ratio3w2h"},
        }};
        static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
    };
    class CropRatio : public platform::StringEnumeration<CropRatio, CropRatioCases> {
    public:
        using StringEnumeration::StringEnumeration;
        // Width over height; none for freeform.
        std::optional<double> ratioValue() const;
        QString localizedDescription() const;
    };

    struct CodingKeyCases {
        enum Case { cropRatio, cropRegion, rotation, flip };
        static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{
            {{cropRatio, "crop_ratio"}, {cropRegion, "crop_region"}, {rotation, "rotation"}, {flip, "flip"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    CropRatio cropRatio = CropRatio::freeform;
    // Absent: no crop at all, whatever the ratio.
    std::optional<platform::Rect> cropRegion;
    Rotation rotation = Rotation::none;
    Flip flip = Flip::none;

    // Absent, or finite, inside 0...1 and with a width and height above 0: a
    // region of zero size would crop every frame to nothing. An edge past 0 or
    // 1 by no more than floating-point rounding leaves counts as on that edge.
    static bool isAcceptedCropRegion(const std::optional<platform::Rect>& region);
    // The region inside the unit square: each edge within rounding of 0 or 1
    // put on it, and none past them; an axis that needs neither keeps its
    // numbers exactly.
    static platform::Rect unitCropRegion(const platform::Rect& region);

    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::cropRatio), &ImageTransform::cropRatio).listedAs("ProfileKeyCropRatio"),
            field(CodingKeys(CodingKeys::cropRegion), &ImageTransform::cropRegion)
                .comparedBy(sameRegion)
                .limitedTo(isAcceptedCropRegion)
                .listedAs("ProfileKeyCropRegion"),
            field(CodingKeys(CodingKeys::rotation), &ImageTransform::rotation).listedAs("ProfileKeyRotation"),
            field(CodingKeys(CodingKeys::flip), &ImageTransform::flip).listedAs("ProfileKeyFlip"),
        };
    }

    // The size after the orientation and then the crop of the oriented size,
    // as frames are drawn: the crop region and ratio are drawn over the turned
    // frame. Components may be negative (a flip) and carry the rounding
    // residue of a quarter turn; `pixelSize` gives whole pixels.
    platform::Size applyTransform(platform::Size size) const;
    platform::Size applyCropTransform(platform::Size size) const;
    platform::Size applyOrientationTransform(platform::Size size) const;
    // Whole pixels of a transformed size, as an output size needs them: each
    // side by absolute value, rounded to the nearest pixel, so the residue of
    // a quarter turn cannot take a pixel off (a left turn of 4000 x 3000 is
    // 3000 x 4000). Zero for a side that is not finite.
    static corvane::IntSize pixelSize(platform::Size transformedSize);
    // Rotate by the angle first, then mirror; no translation.
    platform::AffineTransform orientationTransform() const;
    // The crop rectangle inside an image of this extent: the region scaled to
    // the extent, fitted to the ratio and centred in it. None without a region.
    std::optional<platform::Rect> cropRectangle(const platform::Rect& extent) const;

    std::set<CodingKeys> diff(const ImageTransform& other) const;
    RenderingSteps stepDiff(const ImageTransform& other) const;
    friend bool operator==(const ImageTransform& left, const ImageTransform& right) { return left.diff(right).empty(); }

    // Nothing at the default value; else "ProfileHeaderTransform" and a row per field.
    std::vector<KeyValueEntry> keyValueEntries() const;

    // The transform is not remembered between documents.
    void saveRestorableData() const {}
    void restoreRestorableData() {}

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    // A region past an edge by rounding only comes back on that edge.
    static ImageTransform decode(const corvane::KeyedDecoder& decoder);
};

} // namespace vellora
