/*
 * Derives display facts from an asset in two independent ways. The track functions scan the video
 * tracks and combine or overwrite a running result, so they give a default value when there is no
 * such track. The metadata functions walk the items in order and stop at the first usable one; for
 * locations, each candidate goes through locationValue to locationFromISO6709, which matches the
 * text against one pattern and converts the captured digits to degrees. Text that cannot be read
 * gives nothing and does not stop the search.
 */
#include "Corvane/graphics/AssetExtensions.h"

#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/foundation/text/StringMatching.h"
#include "Platform/foundation/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace corvane {

namespace {

const std::array<std::string, 3> creationDateIdentifiers{
    "common/creationDate",
    "mdta/com.apple.quicktime.creationdate",
    "udta/%A9day",
};

const std::array<std::string, 5> locationIdentifiers{
    "common/location",
    "itsk/%A9xyz",
    "uiso/%A9xyz",
    "mdta/com.apple.quicktime.location.ISO6709",
    "udta/%A9xyz",
};

// Optional white space, an optional four-character prefix some recorders
// write, a signed latitude of 2, 4 or 6 digits and a signed longitude of 3, 5
// or 7 digits, each with an optional fraction, then anything (altitude,
// reference system) and an optional "/".
QString locationPattern()
{
    // The prefix contains null characters, so it is built from an array with an explicit length; a
    // null-terminated string would end at its first character.
    const QChar prefix[] = {QChar(0x0000), QChar(0x0014), QChar(0x0000), QChar(0x0000)};
    // The pattern has exactly four capture groups, sign and digits for each coordinate, and
    // locationFromISO6709 depends on that number and order. The tail may not begin with a digit,
    // so a longitude such as 00221.5 cannot be cut to 002: the three-digit form fails there and
    // the five-digit form is tried.
    return QStringLiteral("^\\s*(?:") + QString(prefix, 4) + QStringLiteral(")?\\s*")
        + QStringLiteral("([+-])((?:(?:\\d{2}(?:\\.\\d+)?)|(?:\\d{4}(?:\\.\\d+)?)|(?:\\d{6}(?:\\.\\d+)?)))")
        + QStringLiteral("([+-])((?:(?:\\d{3}(?:\\.\\d+)?)|(?:\\d{5}(?:\\.\\d+)?)|(?:\\d{7}(?:\\.\\d+)?)))")
        + QStringLiteral("(?:[+\\-\\D].*)?\\/?\\s*$");
}

std::vector<platform::AssetTrack> videoTracks(const platform::Asset& asset)
{
    return asset.tracksWithMediaType(platform::MediaType::video);
}

bool hasIdentifierIn(const platform::MetadataItem& item, const auto& identifiers)
{
    const auto identifier = item.identifier();
    // An item without an identifier matches no list; the test also guards the dereference.
    return identifier && std::find(identifiers.begin(), identifiers.end(), *identifier) != identifiers.end();
}

std::optional<double> readReal(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// One coordinate from its sign and digits; `degreeWidth` is 2 for latitudes, 3 for longitudes.
std::optional<double> readCoordinate(const QString& sign, const QString& digits, qsizetype degreeWidth)
{
    std::optional<double> value;
    const auto length = digits.size();
    // The position of the decimal point tells the forms apart, and the length is tested first
    // because it guards the index. With width 2, "48.85" has its point at index 2 and is plain
    // degrees.
    if (length <= degreeWidth || digits[degreeWidth] == u'.') {
        value = readReal(digits);
    } else if (length >= degreeWidth + 3 && digits[degreeWidth + 2] == u'.') {
        // With width 2, "4852.6" has its point at index 4: 48 degrees and 52.6 minutes, 48 + 52.6
        // / 60 = 48.8767.
        const auto degrees = readReal(digits.left(degreeWidth));
        const auto minutes = readReal(digits.mid(degreeWidth));
        if (degrees && minutes)
            value = *degrees + *minutes / 60;
    } else if (length >= degreeWidth + 5 && digits[degreeWidth + 4] == u'.') {
        // With width 3, "0022105.4" has its point at index 7: 2 degrees, 21 minutes and 5.4
        // seconds, 2 + 0.35 + 0.0015 = 2.3515.
        const auto degrees = readReal(digits.left(degreeWidth));
        const auto minutes = readReal(digits.mid(degreeWidth, 2));
        const auto seconds = readReal(digits.mid(degreeWidth + 2));
        if (degrees && minutes && seconds)
            value = *degrees + *minutes / 60 + *seconds / 3600;
    }
    // The sign is applied to the finished sum so that minutes and seconds count in the same
    // direction as the degrees: -33 degrees 30 minutes is -33.5, not -32.5.
    if (value && sign == u"-")
        *value = -*value;
    return value;
}

} // namespace

float computeFrameRate(const platform::Asset& asset)
{
    float frameRate = 0;
    for (const auto& track : videoTracks(asset)) {
        if (track.nominalFrameRate != 0)
            frameRate = track.nominalFrameRate;
    }
    return frameRate;
}

platform::Size computeNaturalSize(const platform::Asset& asset)
{
    platform::Size size;
    for (const auto& track : videoTracks(asset)) {
        // The two maxima may come from different tracks: 1920 x 1080 and 1080 x 1920 together give
        // 1920 x 1920, a size neither track has.
        size.width = std::max(size.width, track.naturalSize.width);
        size.height = std::max(size.height, track.naturalSize.height);
    }
    return size;
}

platform::AffineTransform computeNaturalTransform(const platform::Asset& asset)
{
    platform::AffineTransform transform;
    for (const auto& track : videoTracks(asset)) {
        if (!track.preferredTransform.isIdentity())
            transform = track.preferredTransform;
    }
    return transform;
}

std::optional<Orientation> computeNaturalOrientation(const platform::Asset& asset)
{
    const platform::AffineTransform t = computeNaturalTransform(asset);
    // The comparisons are exact, so a rotation computed with a sine or cosine of 6e-17 instead of
    // 0 matches no case and gives nothing.
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1)
        return Orientation::up;
    if (t.a == 0 && t.b == 1 && t.c == -1 && t.d == 0)
        return Orientation::left;
    if (t.a == 0 && t.b == -1 && t.c == 1 && t.d == 0)
        return Orientation::right;
    if (t.a == -1 && t.b == 0 && t.c == 0 && t.d == -1)
        return Orientation::down;
    return std::nullopt;
}

std::optional<QDateTime> parseCreationDate(const platform::Asset& asset)
{
    for (const auto& item : asset.metadata()) {
        // A matching item without a date is passed over, so a later one can still supply it.
        if (hasIdentifierIn(item, creationDateIdentifiers) && item.dateValue)
            return item.dateValue;
    }
    return std::nullopt;
}

std::optional<platform::Location> parseLocationFromMetadata(const platform::Asset& asset)
{
    for (const auto& item : asset.metadata()) {
        if (!hasIdentifierIn(item, locationIdentifiers))
            continue;
        if (const auto location = locationValue(item))
            return location;
    }
    return std::nullopt;
}

std::optional<platform::Location> locationValue(const platform::MetadataItem& item)
{
    // A text value takes precedence for good: if it cannot be read as a location, the item's data
    // is not tried.
    if (item.stringValue)
        return locationFromISO6709(QString::fromStdString(*item.stringValue));
    if (!item.dataValue)
        return std::nullopt;
    const QByteArray bytes(reinterpret_cast<const char*>(item.dataValue->data()), static_cast<qsizetype>(item.dataValue->size()));
    const auto text = platform::utf8Text(bytes);
    if (!text)
        return std::nullopt;
    return locationFromISO6709(*text);
}

std::optional<platform::Location> locationFromISO6709(const QString& text)
{
    QString normalized = text;
    // Done before matching because the pattern and the number conversion accept only a point as
    // decimal separator.
    normalized.replace(u',', u'.');
    const auto matches = captureMatches(normalized, locationPattern(), RegexOption::caseInsensitive);
    if (matches.empty())
        return std::nullopt;
    // The pattern is anchored at both ends, so the first match covers the whole text. Its four
    // captures are halved into latitude and longitude pairs, and the sizes are checked before
    // indexing.
    const auto [latitudeGroups, longitudeGroups] = split(matches.front());
    if (latitudeGroups.size() != 2 || longitudeGroups.size() != 2)
        return std::nullopt;
    const auto latitude = readCoordinate(latitudeGroups[0], latitudeGroups[1], 2);
    const auto longitude = readCoordinate(longitudeGroups[0], longitudeGroups[1], 3);
    if (!latitude || !longitude)
        return std::nullopt;
    // The limits themselves are accepted: a latitude of 90 passes, 90.5 gives nothing.
    if (std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return platform::Location{*latitude, *longitude};
}

} // namespace corvane
