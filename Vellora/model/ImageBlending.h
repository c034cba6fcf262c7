/*
 * Holds the blending method and window, and derives comparison, coding, hashing, listing and
 * remembering from the one description in fields(). The members below are thin calls into
 * corvane::recordFields. Equality and stepDiff both rest on diff, so two values that compare equal
 * ask for no rendering step.
 */
#pragma once

#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/SettingsKeys.h"

#include "Corvane/foundation/coding/RecordFields.h"
#include "Platform/foundation/StringEnumeration.h"
#include "Platform/foundation/ValueLimits.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

namespace vellora {

// How each rendered frame is mixed with the frames before it: the method and
// the number of frames mixed.
struct ImageBlending {
    struct MethodCases {
        enum Case { none, average, lighten };
        static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{{{none, "none"}, {average, "average"}, {lighten, "lighten"}}};
        static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
    };
    class Method : public platform::StringEnumeration<Method, MethodCases> {
    public:
        using StringEnumeration::StringEnumeration;
        QString localizedDescription() const;
    };

    struct CodingKeyCases {
        enum Case { method, window };
        static constexpr std::array<platform::RawValueCase<Case>, 2> rawValues{{{method, "method"}, {window, "window"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    Method method = Method::none;
    // With a window of 1 the only frame in the mix is the current one.
    std::int64_t window = 1;

    // A new member needs an entry here. Without one diff would not see it, so two values that
    // differ in it alone would compare equal and stepDiff would ask for no work.
    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::method), &ImageBlending::method).listedAs("ProfileKeyMethod"),
            field(CodingKeys(CodingKeys::window), &ImageBlending::window)
                .limitedTo(platform::ValueLimits::blendingWindow)
                .rememberedAs(SettingsKeys::lastImageBlendingWindow())
                .listedAs("ProfileKeyWindow"),
        };
    }

    // Gives the keys of the fields that differ; an empty set means equal.
    std::set<CodingKeys> diff(const ImageBlending& other) const { return corvane::recordFields::diff(*this, other); }
    RenderingSteps stepDiff(const ImageBlending& other) const
    {
        // A change in either field asks for the content encoding step, whatever the method: going
        // from window 1 to 2 does so even while the method stays none.
        return diff(other).empty() ? RenderingSteps() : RenderingSteps::contentEncoding();
    }
    friend bool operator==(const ImageBlending& left, const ImageBlending& right) { return left.diff(right).empty(); }

    // Nothing at the default value; else "ProfileHeaderBlending" and a row per field.
    std::vector<KeyValueEntry> keyValueEntries() const;

    // The window is remembered; the method is not.
    void saveRestorableData() const;
    void restoreRestorableData();

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    // Hands the decoder a default value, method none and window 1, to work from.
    static ImageBlending decode(const corvane::KeyedDecoder& decoder) { return corvane::recordFields::decode(decoder, ImageBlending()); }
};

} // namespace vellora

// Lets the setting serve as a key in unordered containers. Values that compare equal must hash
// alike, so a field given its own comparison in fields() needs a hash that agrees with it. Since
// the call is noexcept, an exception inside it would end the program.
template <>
struct std::hash<vellora::ImageBlending> {
    std::size_t operator()(const vellora::ImageBlending& value) const noexcept { return corvane::recordFields::hash(value); }
};
