#pragma once

#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/SameRegion.h"

#include "Corvane/foundation/coding/GeometryCoding.h"
#include "Corvane/foundation/coding/RecordFields.h"
#include "Corvane/graphics/RectHash.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/StringEnumeration.h"
#include "Platform/foundation/ValueLimits.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

namespace vellora {

// How the brightness of consecutive frames is evened out: the correction
// method, and the passes and window of the smoothing of the measured frame
// luminances. The optional region is stored, compared, coded and listed, and
// read by nothing else.
struct ImageDeflickering {
    struct MethodCases {
        enum Case { none, luminance, brightness, exposure };
        static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{
            {{none, "none"}, {luminance, "luminance"}, {brightness, "brightness"}, {exposure, "exposure"}}};
        static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
    };
    class Method : public platform::StringEnumeration<Method, MethodCases> {
    public:
        using StringEnumeration::StringEnumeration;
        QString localizedDescription() const;
    };

    struct CodingKeyCases {
        enum Case { method, passes, window, region };
        static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{
            {{method, "method"}, {passes, "passes"}, {window, "window"}, {region, "region"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    Method method = Method::none;
    std::int64_t passes = 2;
    std::int64_t window = 30;
    std::optional<platform::Rect> region;

    static auto fields()
    {
        using corvane::field;
        using platform::ValueLimits;
        return std::tuple{
            field(CodingKeys(CodingKeys::method), &ImageDeflickering::method).listedAs("ProfileKeyMethod"),
            field(CodingKeys(CodingKeys::passes), &ImageDeflickering::passes)
                .limitedTo(ValueLimits::deflickeringPasses)
                .rememberedAs(SettingsKeys::lastImageDeflickeringPasses())
                .listedAs("ProfileKeyPasses"),
            field(CodingKeys(CodingKeys::window), &ImageDeflickering::window)
                .limitedTo(ValueLimits::deflickeringWindow)
                .rememberedAs(SettingsKeys::lastImageDeflickeringWindow())
                .listedAs("ProfileKeyWindow"),
            field(CodingKeys(CodingKeys::region), &ImageDeflickering::region).comparedBy(sameRegion).listedAs("ProfileKeyRegion"),
        };
    }

    std::set<CodingKeys> diff(const ImageDeflickering& other) const { return corvane::recordFields::diff(*this, other); }
    RenderingSteps stepDiff(const ImageDeflickering& other) const
    {
        return diff(other).empty() ? RenderingSteps() : RenderingSteps::contentEncoding();
    }
    friend bool operator==(const ImageDeflickering& left, const ImageDeflickering& right) { return left.diff(right).empty(); }

    // Nothing at the default value; else "ProfileHeaderDeflickering" and a row per field.
    std::vector<KeyValueEntry> keyValueEntries() const;

    // Passes and window are remembered; method and region are not.
    void saveRestorableData() const;
    void restoreRestorableData();

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    static ImageDeflickering decode(const corvane::KeyedDecoder& decoder) { return corvane::recordFields::decode(decoder, ImageDeflickering()); }
};

} // namespace vellora

// Agrees with equality: the region is hashed as its standardized rectangle.
template <>
struct std::hash<vellora::ImageDeflickering> {
    std::size_t operator()(const vellora::ImageDeflickering& value) const noexcept { return corvane::recordFields::hash(value); }
};
