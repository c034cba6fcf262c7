/*
 * Converts an output size between its stored form, its coded text and its title. Named presets
 * take their numbers from one table, which dimension() and title() share. Reading text tries the
 * preset names first, then scans a custom size, whose range is left to isWithinLimits().
 */
#include "Vellora/model/ContentEncodingResolution.h"

#include "Vellora/model/TextLocalizer.h"

#include "Platform/foundation/ValueLimits.h"

#include <QtCore/QChar>

namespace vellora {

namespace {

struct PresetFacts {
    const char* label;
    std::int64_t width;
    std::int64_t height;
};

PresetFacts facts(ContentEncodingResolution::Case preset)
{
    using R = ContentEncodingResolution::PresetCases;
    switch (preset) {
    // No real size: dimension() and title() both handle noChange before they ask for facts.
    case R::noChange: return {"", 0, 0};
    case R::preset720p: return {"720p", 1280, 720};
    case R::preset1080p: return {"1080p", 1920, 1080};
    case R::presetWUXGA: return {"WUXGA", 1920, 1200};
    case R::preset2K: return {"2K", 2048, 1080};
    case R::presetUHD: return {"UHD", 3840, 2160};
    case R::preset4K: return {"4K", 4096, 2160};
    case R::preset6K: return {"6K", 6144, 3072};
    case R::preset8K: return {"8K", 7680, 4320};
    }
    return {"", 0, 0};
}

// Reads the text as a scanner would: leading white space skipped, then what
// the step wants.
class TextScanner {
public:
    explicit TextScanner(QStringView text_) : text(text_) {}

    std::optional<std::int64_t> scanInteger()
    {
        skipWhiteSpace();
        qsizetype position = at;
        bool negative = false;
        // Takes one optional sign and steps past it.
        if (position < text.size() && (text[position] == u'+' || text[position] == u'-'))
            negative = text[position++] == u'-';
        const qsizetype firstDigit = position;
        std::int64_t value = 0;
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value, hence the ASCII bound.
        for (; position < text.size() && text[position].isDigit() && text[position].unicode() < 128; ++position) {
            const int digit = text[position].unicode() - u'0';
            // Negative numbers are built downwards, so "-12" goes 0, -1, -12 and the lowest 64-bit
            // value still fits. A number that overflows fails the scan.
            if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, negative ? -digit : digit, &value))
                return std::nullopt;
        }
        // A sign alone, or no digits, is not a number.
        if (position == firstDigit)
            return std::nullopt;
        // Moves on only after success; a failed scan has skipped no more than white space.
        at = position;
        return value;
    }

    bool scanLetterX()
    {
        skipWhiteSpace();
        if (at < text.size() && (text[at] == u'x' || text[at] == u'X')) {
            ++at;
            return true;
        }
        return false;
    }

private:
    void skipWhiteSpace()
    {
        while (at < text.size() && text[at].isSpace())
            ++at;
    }

    QStringView text;
    qsizetype at = 0;
};

} // namespace

std::optional<corvane::IntSize> ContentEncodingResolution::dimension() const
{
    // Must come first, as the lines below read the preset.
    if (!presetCase)
        return customSize;
    if (*presetCase == Preset::noChange)
        return std::nullopt;
    const PresetFacts preset = facts(*presetCase);
    return corvane::IntSize{preset.width, preset.height};
}

QString ContentEncodingResolution::rawValue() const
{
    if (presetCase)
        return Preset(*presetCase).rawValue();
    // Has no spaces, unlike the title: 1280 by 720 becomes "1280x720", which fromRawValue() reads
    // back.
    return QStringLiteral("%1x%2").arg(customSize.width).arg(customSize.height);
}

std::optional<ContentEncodingResolution> ContentEncodingResolution::fromRawValue(QStringView raw)
{
    if (const auto preset = Preset::fromRawValue(raw))
        return ContentEncodingResolution(static_cast<Case>(*preset));
    TextScanner scanner(raw);
    const auto width = scanner.scanInteger();
    if (!width || !scanner.scanLetterX())
        return std::nullopt;
    const auto height = scanner.scanInteger();
    if (!height)
        return std::nullopt;
    // " 1280 X 720px" gives 1280 by 720, while "1280x" has already failed for want of a height.
    // Signs are accepted, so a side can be negative here.
    return custom(*width, *height);
}

bool ContentEncodingResolution::isWithinLimits() const
{
    return presetCase
        || (platform::ValueLimits::imageSide.contains(customSize.width) && platform::ValueLimits::imageSide.contains(customSize.height));
}

QString ContentEncodingResolution::title() const
{
    if (!presetCase)
        return QStringLiteral("%1 x %2").arg(customSize.width).arg(customSize.height);
    if (*presetCase == Preset::noChange)
        return TextLocalizer::localize(QStringLiteral("VideoSettingsResolutionNoChange"));
    const PresetFacts preset = facts(*presetCase);
    return QStringLiteral("%1 - (%2 x %3)").arg(QString::fromLatin1(preset.label)).arg(preset.width).arg(preset.height);
}

} // namespace vellora
