/*
 * Holds the settings of one export as a record and drives coding, comparing, remembering and
 * listing from one table. Each entry in fields() ties a coded key to a member and states through
 * chained calls how that member is limited, tolerated, remembered, compared or listed. The
 * recordFields helpers take the whole record to find differences, encode and decode, and both
 * stepDiff() and equality build on the difference. A new setting therefore needs a key case, a raw
 * value, a member and an entry in fields().
 */
#pragma once

#include "Vellora/model/ContentEncodingAspect.h"
#include "Vellora/model/ContentEncodingBackground.h"
#include "Vellora/model/ContentEncodingImageType.h"
#include "Vellora/model/ContentEncodingPreviewRange.h"
#include "Vellora/model/ContentEncodingResolution.h"
#include "Vellora/model/ContentEncodingTableType.h"
#include "Vellora/model/ContentEncodingVideoCodec.h"
#include "Vellora/model/ContentEncodingVideoType.h"
#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/SettingsKeys.h"

#include "Corvane/foundation/coding/RecordFields.h"
#include "Platform/foundation/StringEnumeration.h"
#include "Platform/foundation/ValueLimits.h"

#include <array>
#include <set>
#include <tuple>
#include <vector>

namespace vellora {

// What an export produces and how: frame rate, table, image, container and
// codec types, output size, how a frame fits into it and what lies under it,
// and which frames the preview movie covers. Every key is required when
// decoding, except "background" and "preview_range", which fall back to black
// and full.
struct ContentEncoding {
    using TableType = ContentEncodingTableType;
    using ImageType = ContentEncodingImageType;
    using VideoCodec = ContentEncodingVideoCodec;
    using VideoType = ContentEncodingVideoType;
    using Aspect = ContentEncodingAspect;
    using Background = ContentEncodingBackground;
    using PreviewRange = ContentEncodingPreviewRange;
    using Resolution = ContentEncodingResolution;

    struct CodingKeyCases {
        // The order here differs from that of fields(), which puts the table type before the image
        // type; records are written in the order of fields().
        enum Case { fps, imageType, tableType, videoType, codecType, background, resolution, aspect, previewRange };
        // These strings are the coded keys, so changing one would leave records written earlier
        // without a match. The array length must follow the number of cases.
        static constexpr std::array<platform::RawValueCase<Case>, 9> rawValues{{
            {fps, "fps"},
            {imageType, "image_type"},
            {tableType, "table_type"},
            {videoType, "video_type"},
            {codecType, "codec_type"},
            {background, "background"},
            {resolution, "resolution"},
            {aspect, "aspect"},
            {previewRange, "preview_range"},
        }};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    // A double, so that fractional rates such as 29.97 can be held.
    double fps = 30;
    TableType tableType = TableType::csv;
    ImageType imageType = ImageType::jpg;
    VideoType videoType = VideoType::mov;
    VideoCodec codecType = VideoCodec::h264;
    // The preset case becomes a Resolution through its implicit constructor. With noChange,
    // dimension() gives no size.
    Resolution resolution = Resolution::Preset::noChange;
    Aspect aspect = Aspect::fill;
    Background background = Background::black;
    // A new record starts with middle, while decoding a record without this key gives full. Making
    // the two agree would change how such records read.
    PreviewRange previewRange = PreviewRange::middle;

    // In the order the record is written.
    static auto fields()
    {
        using corvane::field;
        // A custom resolution is parsed without a range check, so its bounds are attached here
        // through isWithinLimits(), as those of the frame rate are through framesPerSecond. The
        // table type is remembered but neither compared nor listed.
        return std::tuple{
            field(CodingKeys(CodingKeys::fps), &ContentEncoding::fps)
                .limitedTo(platform::ValueLimits::framesPerSecond)
                .rememberedAs(SettingsKeys::lastContentEncodingFPS())
                .listedAs("ProfileKeyFPS"),
            field(CodingKeys(CodingKeys::tableType), &ContentEncoding::tableType).notCompared().rememberedAs(SettingsKeys::lastContentEncodingTableType()),
            field(CodingKeys(CodingKeys::imageType), &ContentEncoding::imageType).rememberedAs(SettingsKeys::lastContentEncodingImageType()).listedAs("ProfileKeyImageType"),
            field(CodingKeys(CodingKeys::videoType), &ContentEncoding::videoType).rememberedAs(SettingsKeys::lastContentEncodingVideoType()).listedAs("ProfileKeyVideoType"),
            field(CodingKeys(CodingKeys::codecType), &ContentEncoding::codecType).rememberedAs(SettingsKeys::lastContentEncodingCodecType()).listedAs("ProfileKeyCodecType"),
            field(CodingKeys(CodingKeys::background), &ContentEncoding::background).tolerant(Background::black)
                .rememberedAs(SettingsKeys::lastContentEncodingBackground())
                .listedAs("ProfileKeyBackgroundType"),
            field(CodingKeys(CodingKeys::resolution), &ContentEncoding::resolution)
                .limitedTo([](const Resolution& value) { return value.isWithinLimits(); })
                .rememberedAs(SettingsKeys::lastContentEncodingResolution())
                .listedAs("ProfileKeyResolution"),
            field(CodingKeys(CodingKeys::aspect), &ContentEncoding::aspect).rememberedAs(SettingsKeys::lastContentEncodingAspect()).listedAs("ProfileKeyAspect"),
            field(CodingKeys(CodingKeys::previewRange), &ContentEncoding::previewRange).tolerant(PreviewRange::full)
                .rememberedAs(SettingsKeys::lastContentEncodingPreviewRange())
                .listedAs("ProfileKeyPreviewRange"),
        };
    }

    // The table type never differs; the frame rate compares exactly.
    std::set<CodingKeys> diff(const ContentEncoding& other) const { return corvane::recordFields::diff(*this, other); }
    RenderingSteps stepDiff(const ContentEncoding& other) const
    {
        // Which fields differ does not matter: a frame rate going from 30 to 25 and a new
        // background alone both give contentEncoding(). Records that differ only in table type
        // give the default RenderingSteps().
        return diff(other).empty() ? RenderingSteps() : RenderingSteps::contentEncoding();
    }
    friend bool operator==(const ContentEncoding& left, const ContentEncoding& right) { return left.diff(right).empty(); }

    // Always listed: "ProfileHeaderContentEncoding" and eight rows (no table type).
    std::vector<KeyValueEntry> keyValueEntries() const;

    // All nine fields are remembered.
    void saveRestorableData() const;
    void restoreRestorableData();

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    static ContentEncoding decode(const corvane::KeyedDecoder& decoder) { return corvane::recordFields::decode(decoder, ContentEncoding()); }
};

} // namespace vellora
