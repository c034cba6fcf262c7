#pragma once

#include "Vellora/model/ColorAdjustment.h"
#include "Vellora/model/ContentEncoding.h"
#include "Vellora/model/ImageBlending.h"
#include "Vellora/model/ImageDeflickering.h"
#include "Vellora/model/ImageTransform.h"
#include "Vellora/model/MetadataInfo.h"
#include "Vellora/model/RenderingSteps.h"

#include "Corvane/foundation/coding/RecordFields.h"
#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <set>
#include <tuple>
#include <vector>

namespace vellora {

// The complete edit settings of a time-lapse, made of six parts. A new
// edition takes the last-used output format and metadata; all six parts are
// required when decoding, each as strict or tolerant as its own record is.
struct TimelapseEdition {
    struct CodingKeyCases {
        enum Case { imageTransform, colorAdjustment, contentEncoding, imageDeflickering, imageBlending, metadataInfo };
        static constexpr std::array<platform::RawValueCase<Case>, 6> rawValues{{
            {imageTransform, "image_transform"},
            {colorAdjustment, "color_adjustment"},
            {contentEncoding, "content_encoding"},
            {imageDeflickering, "image_deflickering"},
            {imageBlending, "image_blending"},
            {metadataInfo, "metadata_info"},
        }};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };
    // Selects the parts' own default values, without the last-used ones.
    struct WithoutLastUsedValues {};

    ImageTransform imageTransform;
    ColorAdjustment colorAdjustment;
    ImageDeflickering imageDeflickering;
    ImageBlending imageBlending;
    ContentEncoding contentEncoding;
    MetadataInfo metadataInfo;

    // The default edition: the output format and the metadata restored from
    // their last-used values, the other parts at their defaults.
    TimelapseEdition();
    explicit TimelapseEdition(WithoutLastUsedValues) {}

    // In the order the record is written.
    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::imageTransform), &TimelapseEdition::imageTransform),
            field(CodingKeys(CodingKeys::imageDeflickering), &TimelapseEdition::imageDeflickering),
            field(CodingKeys(CodingKeys::imageBlending), &TimelapseEdition::imageBlending),
            field(CodingKeys(CodingKeys::colorAdjustment), &TimelapseEdition::colorAdjustment),
            field(CodingKeys(CodingKeys::contentEncoding), &TimelapseEdition::contentEncoding),
            field(CodingKeys(CodingKeys::metadataInfo), &TimelapseEdition::metadataInfo),
        };
    }

    std::set<CodingKeys> diff(const TimelapseEdition& other) const { return corvane::recordFields::diff(*this, other); }
    // The union of the parts' stale steps.
    RenderingSteps stepDiff(const TimelapseEdition& other) const;
    friend bool operator==(const TimelapseEdition& left, const TimelapseEdition& right) { return left.diff(right).empty(); }

    // The parts' rows: transform, deflickering, blending, adjustments,
    // output format, metadata.
    std::vector<KeyValueEntry> keyValueEntries() const;

    // Deflickering, blending, output format and metadata, in this order.
    void saveRestorableData() const;
    void restoreRestorableData();

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    static TimelapseEdition decode(const corvane::KeyedDecoder& decoder)
    {
        return corvane::recordFields::decode(decoder, TimelapseEdition(WithoutLastUsedValues()));
    }
};

} // namespace vellora
