#pragma once

#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/TimelapseExportContent.h"
#include "Vellora/model/TimelapseExportRendering.h"

#include "Corvane/foundation/coding/RecordFields.h"
#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <array>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace vellora {

// Where and how a time-lapse is exported, apart from the output format: the
// base name, the destination folder, whether existing files are replaced,
// the renderer and the kind of output.
struct TimelapseExport {
    using Rendering = TimelapseExportRendering;
    using Content = TimelapseExportContent;
    struct CodingKeyCases {
        enum Case { filename, destinationURL, overridesFiles, rendering, content };
        static constexpr std::array<platform::RawValueCase<Case>, 5> rawValues{{
            {filename, "filename"},
            {destinationURL, "destination_url"},
            {overridesFiles, "overrides_files"},
            {rendering, "rendering"},
            {content, "content"},
        }};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    std::optional<QString> filename;
    std::optional<QUrl> destinationURL;
    bool overridesFiles = false;
    Rendering rendering = Rendering::gpu;
    Content content = Content::video;

    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::filename), &TimelapseExport::filename).listedAs("ProfileKeyFilename"),
            field(CodingKeys(CodingKeys::destinationURL), &TimelapseExport::destinationURL).rememberedAs(SettingsKeys::lastExportDestinationURL())
                .listedAs("ProfileKeyDestination"),
            field(CodingKeys(CodingKeys::overridesFiles), &TimelapseExport::overridesFiles).rememberedAs(SettingsKeys::lastExportOverridesFiles())
                .listedAs("ProfileKeyOverridesFiles"),
            field(CodingKeys(CodingKeys::rendering), &TimelapseExport::rendering).listedAs("ProfileKeyRendering"),
            field(CodingKeys(CodingKeys::content), &TimelapseExport::content).rememberedAs(SettingsKeys::lastExportContent()).listedAs("ProfileKeyContent"),
        };
    }

    // An absent name and a blank one differ.
    std::set<CodingKeys> diff(const TimelapseExport& other) const { return corvane::recordFields::diff(*this, other); }
    RenderingSteps stepDiff(const TimelapseExport&) const { return {}; }
    friend bool operator==(const TimelapseExport& left, const TimelapseExport& right) { return left.diff(right).empty(); }

    // Nothing at the default value; else "ProfileHeaderTimelapseExport" and a row per field.
    std::vector<KeyValueEntry> keyValueEntries() const;

    // The destination, the overwrite choice and the content are remembered.
    void saveRestorableData() const;
    void restoreRestorableData();

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    static TimelapseExport decode(const corvane::KeyedDecoder& decoder) { return corvane::recordFields::decode(decoder, TimelapseExport()); }
};

} // namespace vellora
