/*
 * Turns the stored crop, quarter turn and flip into numbers for sizes, crop rectangles, change
 * sets and rows. A size is first oriented through an affine transform, then cropped on its
 * unsigned sides, and the signs are put back last. Crop regions are fractions of the already
 * turned frame, so reversing that order would apply them to the wrong sides. Decoding brings a
 * region's edges into the unit square, using the same edge snapping as the acceptance check.
 * Nothing here changes a stored record; each result is computed from the fields on demand.
 */
#include "Vellora/model/ImageTransform.h"

#include "Vellora/model/TextLocalizer.h"

#include "Vellora/model/KeyValueRows.h"

#include "Corvane/foundation/text/RealNumber.h"
#include "Corvane/graphics/SizeGeometry.h"
#include "Platform/foundation/ValueLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellora {

std::vector<KeyValueEntry> ImageTransform::keyValueEntries() const
{
    return keyValueRows::recordRows(*this, "ProfileHeaderTransform", /*listsAtDefault=*/false);
}

double ImageTransform::Rotation::angle() const
{
    switch (*this) {
    case none: return 0;
    case left: return std::numbers::pi / 2;
    case right: return -std::numbers::pi / 2;
    }
    return 0;
}

ImageTransform::Flip ImageTransform::Flip::from(bool vertical, bool horizontal)
{
    // Both flags arrive already toggled by the caller, so flipping one axis keeps the other:
    // horizontal flipped vertically becomes bothAxes, and flipped vertically again returns to
    // horizontal.
    if (vertical)
        return horizontal ? Flip(bothAxes) : Flip(Flip::vertical);
    return horizontal ? Flip(Flip::horizontal) : Flip(none);
}

std::optional<double> ImageTransform::CropRatio::ratioValue() const
{
    switch (*this) {
    case freeform: return std::nullopt;
    case square: return 1.0;
    case ratio16w10h: return 1.6;
    // The operands are real on purpose: 16 / 9 in integers would give 1.
    case ratio16w9h: return 16.0 / 9.0;
    case ratio9w16h: return 0.5625;
    case ratio8w10h: return 0.8;
    case ratio5w7h: return 5.0 / 7.0;
    case ratio4w3h: return 4.0 / 3.0;
    case ratio3w5h: return 0.6;
    case ratio3w2h: return 1.5;
    }
    return std::nullopt;
}

platform::Size ImageTransform::applyCropTransform(platform::Size size) const
{
    // Without a region the ratio is ignored, even a fixed one.
    if (!cropRegion)
        return size;
    const platform::Size regionSize{cropRegion->width() * size.width, cropRegion->height() * size.height};
    // Freeform takes the region's own proportions, so the fit has nothing to trim: half of each
    // side of 4000 x 3000 is 2000 x 1500, ratio 4/3. The fallback is computed even when a fixed
    // ratio replaces it.
    const double ratio = cropRatio.ratioValue().value_or(regionSize.width / regionSize.height);
    return corvane::innerFittingSize(regionSize, ratio);
}

platform::AffineTransform ImageTransform::orientationTransform() const
{
    platform::AffineTransform transform;
    // The scale is put in before the rotation, yet a point is rotated first and mirrored second.
    // Swapping the two calls would make a single-axis flip combined with a quarter turn mirror the
    // other axis.
    if (flip != Flip::none) {
        const platform::Size factors = flip.scaleFactors();
        transform = transform.scaledBy(factors.width, factors.height);
    }
    if (rotation != Rotation::none)
        transform = transform.rotatedBy(rotation.angle());
    return transform;
}

platform::Size ImageTransform::applyOrientationTransform(platform::Size size) const
{
    const platform::AffineTransform transform = orientationTransform();
    // The size is transformed as a vector, so a quarter turn also makes one side negative: a left
    // turn of 4000 x 3000 gives about -3000 x 4000. The identity case returns the input untouched.
    return transform.isIdentity() ? size : transform.apply(size);
}

platform::Size ImageTransform::applyTransform(platform::Size size) const
{
    // The crop takes its share of the oriented frame's sides; the signs of a
    // flip stay on the result.
    const platform::Size oriented = applyOrientationTransform(size);
    // Unsigned sides keep the freeform ratio positive. For -3000 x 4000 and a freeform region of
    // half each side, the crop works on 3000 x 4000, gets 1500 x 2000, and the result is -1500 x
    // 2000.
    const platform::Size cropped = applyCropTransform({std::abs(oriented.width), std::abs(oriented.height)});
    return {std::copysign(cropped.width, oriented.width), std::copysign(cropped.height, oriented.height)};
}

corvane::IntSize ImageTransform::pixelSize(platform::Size transformedSize)
{
    const auto side = [](double length) -> std::int64_t {
        // The finite test comes first because infinity and NaN have no whole-number form to round
        // to.
        return std::isfinite(length) ? corvane::roundInt(std::abs(length)) : 0;
    };
    return {side(transformedSize.width), side(transformedSize.height)};
}

namespace {

// What arithmetic on view coordinates leaves past an edge of the unit square:
// a few units in the last place, far below a pixel of any frame.
constexpr double unitEdgeRounding = 1e-9;

double snappedToUnitEdge(double coordinate)
{
    // Returns exactly 0 or 1, so later range tests and comparisons see a true edge: -1e-12 becomes
    // 0, while -0.001 is left for the caller to reject or clamp.
    if (std::abs(coordinate) <= unitEdgeRounding)
        return 0;
    if (std::abs(coordinate - 1) <= unitEdgeRounding)
        return 1;
    return coordinate;
}

// One axis of a region: where it starts and how long it is.
struct RegionAxis {
    double origin;
    double length;
};

// The axis with each end within rounding of 0 or 1 put on it; an axis whose
// ends need nothing keeps its numbers as they are.
RegionAxis snappedAxis(RegionAxis axis)
{
    // Snapping works on the two ends, not on the length, so moving one end leaves the other in
    // place: origin 0.25 with length 0.75 + 1e-12 ends just past 1 and becomes 0.25 with length
    // 0.75.
    const double end = axis.origin + axis.length;
    const double snappedOrigin = snappedToUnitEdge(axis.origin);
    const double snappedEnd = snappedToUnitEdge(end);
    // Recomputing the length as end minus origin can change its last digit, so an axis that needed
    // no snapping is returned as it came.
    if (snappedOrigin == axis.origin && snappedEnd == end)
        return axis;
    return {snappedOrigin, snappedEnd - snappedOrigin};
}

bool isInsideUnit(RegionAxis axis)
{
    constexpr auto unit = platform::ValueLimits::unitCoordinate;
    // Both ends must lie in range: origin 0.5 with length 0.6 fails because it ends at 1.1. The
    // strict test on the length turns away zero, negative and NaN lengths.
    return unit.contains(axis.origin) && axis.length > 0 && unit.contains(axis.origin + axis.length);
}

RegionAxis clampedToUnit(RegionAxis axis)
{
    // The ends are clamped separately and the length follows from them: origin -0.2 with length
    // 0.5 becomes origin 0, length 0.3. An axis wholly outside collapses to length 0.
    const double origin = std::clamp(axis.origin, 0.0, 1.0);
    const double end = std::clamp(axis.origin + axis.length, 0.0, 1.0);
    return origin == axis.origin && end == axis.origin + axis.length ? axis : RegionAxis{origin, end - origin};
}

} // namespace

bool ImageTransform::isAcceptedCropRegion(const std::optional<platform::Rect>& region)
{
    if (!region)
        return true;
    // Snapping before the test lets a rounding overrun pass; only the snapped copy is judged, and
    // the region itself keeps its numbers.
    return isInsideUnit(snappedAxis({region->origin.x, region->size.width}))
        && isInsideUnit(snappedAxis({region->origin.y, region->size.height}));
}

platform::Rect ImageTransform::unitCropRegion(const platform::Rect& region)
{
    // Snap first, then clamp: snapping also pulls in an edge just short of 0 or 1, which clamping
    // would leave alone. For a region that passes isAcceptedCropRegion the clamp changes nothing.
    const RegionAxis x = clampedToUnit(snappedAxis({region.origin.x, region.size.width}));
    const RegionAxis y = clampedToUnit(snappedAxis({region.origin.y, region.size.height}));
    return {x.origin, y.origin, x.length, y.length};
}

ImageTransform ImageTransform::decode(const corvane::KeyedDecoder& decoder)
{
    ImageTransform decoded = corvane::recordFields::decode(decoder, ImageTransform());
    // Acceptance does not rewrite the region, so its edges are normalised here, once, before
    // anything reads them.
    if (decoded.cropRegion)
        decoded.cropRegion = unitCropRegion(*decoded.cropRegion);
    return decoded;
}

std::optional<platform::Rect> ImageTransform::cropRectangle(const platform::Rect& extent) const
{
    if (!cropRegion)
        return std::nullopt;
    // The extent must be that of the turned frame, as no orientation is applied here. Its origin
    // is added as an offset: region origin (0.1, 0.25) in a 3000 x 4000 extent at (10, 0) starts
    // at (310, 1000).
    const platform::Rect pixels{extent.origin.x + extent.width() * cropRegion->origin.x,
                                extent.origin.y + extent.height() * cropRegion->origin.y,
                                extent.width() * cropRegion->width(),
                                extent.height() * cropRegion->height()};
    const double ratio = cropRatio.ratioValue().value_or(pixels.size.width / pixels.size.height);
    return corvane::centered(corvane::innerFittingSize(pixels.size, ratio), pixels);
}

std::set<ImageTransform::CodingKeys> ImageTransform::diff(const ImageTransform& other) const
{
    // Equality is defined as an empty result here, so a change to how a field is compared in the
    // field table also changes operator==.
    return corvane::recordFields::diff(*this, other);
}

RenderingSteps ImageTransform::stepDiff(const ImageTransform& other) const
{
    const auto keys = diff(other);
    RenderingSteps steps;
    // The two groups are independent and may both be set. A changed ratio marks the crop step even
    // when neither record has a region.
    if (keys.contains(CodingKeys::rotation) || keys.contains(CodingKeys::flip))
        steps |= RenderingSteps::imageOrientation();
    if (keys.contains(CodingKeys::cropRatio) || keys.contains(CodingKeys::cropRegion))
        steps |= RenderingSteps::imageCrop();
    return steps;
}

QString ImageTransform::Rotation::localizedDescription() const
{
    const char* key = "";
    switch (*this) {
    // Shares its key with the text KeyValueEntry shows for absent values; the none of Flip has a
    // separate key.
    case none: key = "ProfileNone"; break;
    case left: key = "ProfileKeyLeft"; break;
    case right: key = "ProfileKeyRight"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

QString ImageTransform::Flip::localizedDescription() const
{
    const char* key = "";
    switch (*this) {
    case none: key = "ProfileKeyNone"; break;
    case vertical: key = "ProfileKeyVertical"; break;
    case horizontal: key = "ProfileKeyHorizontal"; break;
    case bothAxes: key = "ProfileKeyBothAxes"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

// "profileKeyFreeform" begins in lower case, as the string table has it.
QString ImageTransform::CropRatio::localizedDescription() const
{
    const char* key = "";
    switch (*this) {
    case freeform: key = "profileKeyFreeform"; break;
    case square: key = "ProfileKeySquare"; break;
    case ratio16w10h: key = "ProfileKeyRatio16w10h"; break;
    case ratio16w9h: key = "ProfileKeyRatio16w9h"; break;
    case ratio9w16h: key = "ProfileKeyRatio9w16h"; break;
    case ratio8w10h: key = "ProfileKeyRatio8w10h"; break;
    case ratio5w7h: key = "ProfileKeyRatio5w7h"; break;
    case ratio4w3h: key = "ProfileKeyRatio4w3h"; break;
    case ratio3w5h: key = "ProfileKeyRatio3w5h"; break;
    case ratio3w2h: key = "ProfileKeyRatio3w2h"; break;
    }
    return TextLocalizer::localize(QString::fromLatin1(key));
}

} // namespace vellora
