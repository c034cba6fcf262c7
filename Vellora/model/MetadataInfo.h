/*
 * Keeps four texts with one field table that ties each to its coding key, settings key and row
 * label. Comparison, coding, the rows and the save and restore calls all go through that table, so
 * a text needs no code of its own in them. Saving and restoring use the app-group settings, while
 * encode and decode work on the coder the caller passes.
 */
#pragma once

#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/SettingsKeys.h"

#include "Corvane/foundation/coding/RecordFields.h"
#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>
#include <set>
#include <tuple>
#include <vector>

namespace vellora {

// The four texts written into an exported video's metadata, exactly as the
// user entered them. They change nothing in a rendered frame.
struct MetadataInfo {
    struct CodingKeyCases {
        enum Case { author, title, description, software };
        static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{
            {{author, "author"}, {title, "title"}, {description, "description"}, {software, "software"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    QString author;
    QString title;
    QString description;
    QString software;

    // A text missing from this table would still be a member, but two records differing only in it
    // would compare equal.
    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::author), &MetadataInfo::author).rememberedAs(SettingsKeys::lastMetadataInfoAuthor()).listedAs("ProfileKeyAuthor"),
            field(CodingKeys(CodingKeys::title), &MetadataInfo::title).rememberedAs(SettingsKeys::lastMetadataInfoTitle()).listedAs("ProfileKeyTitle"),
            field(CodingKeys(CodingKeys::description), &MetadataInfo::description).rememberedAs(SettingsKeys::lastMetadataInfoDescription()).listedAs("ProfileKeyDescription"),
            field(CodingKeys(CodingKeys::software), &MetadataInfo::software).rememberedAs(SettingsKeys::lastMetadataInfoSoftware()).listedAs("ProfileKeySoftware"),
        };
    }

    std::set<CodingKeys> diff(const MetadataInfo& other) const { return corvane::recordFields::diff(*this, other); }
    // Two records that differ only in title give a diff holding title and still a default-built
    // result here, so this cannot stand in for equality.
    RenderingSteps stepDiff(const MetadataInfo&) const { return {}; }
    friend bool operator==(const MetadataInfo& left, const MetadataInfo& right) { return left.diff(right).empty(); }

    // Nothing at the default value; else "ProfileHeaderMetadataInfo" and a row per text.
    std::vector<KeyValueEntry> keyValueEntries() const;

    // Uses the settings keys named in fields(); under a renamed key, texts saved earlier are no
    // longer found.
    void saveRestorableData() const;
    void restoreRestorableData();

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    static MetadataInfo decode(const corvane::KeyedDecoder& decoder) { return corvane::recordFields::decode(decoder, MetadataInfo()); }
};

} // namespace vellora
