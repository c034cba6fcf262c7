#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <compare>
#include <optional>

namespace quillory {

// A release's version as an update feed writes it: an optional leading "v",
// any number of numeric parts ("1.0.0.1") and an optional pre-release suffix
// ("2.0-beta"). Parts compare as numbers of any size, a missing part as 0, so
// 1.10 follows 1.9 and 1.0 ranks with 1.0.0; a version with a suffix ranks
// below its release, and suffixes compare by their dot-separated pieces,
// numbers as numbers and below words ("beta.2" before "beta.10" before "rc").
// Its text is the feed's own, shown as written.
class FeedVersion {
public:
    // None when no number follows the optional "v"; white space around the
    // text is left out.
    static std::optional<FeedVersion> fromString(const QString& text);
    // For a text fromString cannot read ("Vellora 2.0", "٢.٠", full-width
    // digits): its first number, in decimal digits of any script, read as
    // fromString reads it, with the text as written. None without a digit.
    static std::optional<FeedVersion> fromFirstNumber(const QString& text);

    const QString& text() const { return writtenText; }

    friend std::weak_ordering operator<=>(const FeedVersion& left, const FeedVersion& right);
    friend bool operator==(const FeedVersion& left, const FeedVersion& right) { return (left <=> right) == 0; }

private:
    FeedVersion(QString text, QStringList numbers, QString preRelease);

    QString writtenText;
    // Decimal digits without leading zeros; "0" is the empty text.
    QStringList numbers;
    QString preRelease;
};

} // namespace quillory
