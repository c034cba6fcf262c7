#pragma once

#include "Corvane/foundation/coding/HashCombine.h"
#include "Corvane/graphics/IntSize.h"
#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <optional>

namespace vellora {

// The output size of an export: one of nine presets (keep the rendered size,
// or a named size), or a custom width and height in pixels. Coded as its raw
// value: the preset's name, or "<width>x<height>" for a custom size.
class ContentEncodingResolution {
public:
    struct PresetCases {
        enum Case { noChange, preset720p, preset1080p, presetWUXGA, preset2K, presetUHD, preset4K, preset6K, preset8K };
        static constexpr std::array<platform::RawValueCase<Case>, 9> rawValues{{
            {noChange, "no_change"},
            {preset720p, "preset_720p"},
            {preset1080p, "preset_1080p"},
            {presetWUXGA, "preset_WUXGA"},
            {preset2K, "preset_2K"},
            {presetUHD, "preset_UHD"},
            {preset4K, "preset_4K"},
            {preset6K, "preset_6K"},
            {preset8K, "preset_8K"},
        }};
    };
    class Preset : public platform::StringEnumeration<Preset, PresetCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };
    using Case = Preset::Case;

    constexpr ContentEncodingResolution(Case preset) : presetCase(preset) {}
    static constexpr ContentEncodingResolution custom(std::int64_t width, std::int64_t height)
    {
        return ContentEncodingResolution(corvane::IntSize{width, height});
    }
    // The nine cases without values, in menu order.
    static constexpr std::array<Preset, 9> presets() { return Preset::allCases(); }

    // The preset, or none for a custom size.
    std::optional<Preset> preset() const { return presetCase; }
    bool isCustom() const { return !presetCase; }

    // Width and height in pixels; none for noChange.
    std::optional<corvane::IntSize> dimension() const;
    // "720p - (1280 x 720)", "1280 x 720" for a custom size; the localized
    // text of noChange.
    QString title() const;

    QString rawValue() const;
    // A preset's exact name, else "<integer> x <integer>" as a scanner reads
    // it: white space skipped, the "x" in either case, anything after the
    // second number ignored. The numbers are not limited here.
    static std::optional<ContentEncodingResolution> fromRawValue(QStringView raw);
    static std::optional<ContentEncodingResolution> fromRawValue(const QString& raw) { return fromRawValue(QStringView(raw)); }

    // A preset, or a custom size whose sides an output may have.
    bool isWithinLimits() const;

    bool operator==(const ContentEncodingResolution& other) const
    {
        return presetCase == other.presetCase && (presetCase || customSize == other.customSize);
    }
    // Agrees with equality: a preset by its case, a custom size by its sides.
    std::size_t hashValue() const
    {
        std::size_t seed = std::hash<int>{}(presetCase ? static_cast<int>(*presetCase) : -1);
        if (!presetCase) {
            corvane::hashCombine(seed, customSize.width);
            corvane::hashCombine(seed, customSize.height);
        }
        return seed;
    }

private:
    constexpr explicit ContentEncodingResolution(corvane::IntSize size) : customSize(size) {}

    std::optional<Case> presetCase;
    corvane::IntSize customSize;
};

} // namespace vellora

template <>
struct std::hash<vellora::ContentEncodingResolution> {
    std::size_t operator()(const vellora::ContentEncodingResolution& value) const noexcept { return value.hashValue(); }
};
