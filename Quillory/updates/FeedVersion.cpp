/*
 * Reads versions into digit strings plus a suffix and orders them. Numbers are kept as text
 * without leading zeros, so their size has no limit and zero is the empty string; the comparison
 * functions rely on that form. The order is decided by the numeric parts first and by the suffix
 * only when those are equal. fromFirstNumber() tidies a looser text and hands it to fromString(),
 * so both share one parser.
 */
#include "Quillory/updates/FeedVersion.h"

#include <algorithm>
#include <utility>

namespace quillory {

namespace {

bool isAsciiDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool isNumber(const QString& piece)
{
    // The test for empty is needed because all_of is true for no characters; an empty piece
    // therefore ranks as a word.
    return !piece.isEmpty() && std::all_of(piece.cbegin(), piece.cend(), isAsciiDigit);
}

QString withoutLeadingZeros(const QString& digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// Numbers of any length, written without leading zeros.
std::weak_ordering compareNumbers(const QString& left, const QString& right)
{
    // Without leading zeros the longer number is the larger: "9" is below "10" by length, though
    // it would sort after it as text. Equal lengths compare digit by digit.
    if (left.size() != right.size())
        return left.size() <=> right.size();
    return QString::compare(left, right) <=> 0;
}

std::weak_ordering comparePieces(const QString& left, const QString& right)
{
    const bool leftIsNumber = isNumber(left);
    const bool rightIsNumber = isNumber(right);
    if (leftIsNumber && rightIsNumber)
        return compareNumbers(withoutLeadingZeros(left), withoutLeadingZeros(right));
    if (leftIsNumber != rightIsNumber)
        return leftIsNumber ? std::weak_ordering::less : std::weak_ordering::greater;
    // Words compare by character code, case included, so "RC" comes before "beta".
    return QString::compare(left, right) <=> 0;
}

std::weak_ordering comparePreReleases(const QString& left, const QString& right)
{
    // A release ranks above every pre-release of it.
    if (left.isEmpty() || right.isEmpty())
        return left.isEmpty() <=> right.isEmpty();
    const QStringList leftPieces = left.split(QLatin1Char('.'));
    const QStringList rightPieces = right.split(QLatin1Char('.'));
    for (qsizetype index = 0; index < std::min(leftPieces.size(), rightPieces.size()); ++index) {
        if (const auto order = comparePieces(leftPieces[index], rightPieces[index]); order != 0)
            return order;
    }
    // With all shared pieces equal, the longer suffix ranks higher: "beta" is below "beta.1".
    return leftPieces.size() <=> rightPieces.size();
}

} // namespace

FeedVersion::FeedVersion(QString text, QStringList numbers_, QString preRelease_)
    : writtenText(std::move(text)), numbers(std::move(numbers_)), preRelease(std::move(preRelease_))
{
}

// Takes "v2.0-beta.1" apart as follows: the "v" is skipped, the parts become "2" and "", the rest
// "-beta.1" loses its dash, and dropping the trailing zero part leaves "2" with the suffix
// "beta.1".
std::optional<FeedVersion> FeedVersion::fromString(const QString& text)
{
    const QString written = text.trimmed();
    qsizetype position = written.startsWith(QLatin1Char('v'), Qt::CaseInsensitive) ? 1 : 0;
    QStringList numbers;
    while (position < written.size() && isAsciiDigit(written[position])) {
        const qsizetype start = position;
        while (position < written.size() && isAsciiDigit(written[position]))
            ++position;
        numbers.append(withoutLeadingZeros(written.mid(start, position - start)));
        // A dot continues the number only when a digit follows it.
        if (position + 1 < written.size() && written[position] == QLatin1Char('.') && isAsciiDigit(written[position + 1]))
            ++position;
        else
            break;
    }
    // Must come before trailing zeros are dropped: "0" is a valid version whose list ends up
    // empty.
    if (numbers.isEmpty())
        return std::nullopt;
    QString preRelease = written.mid(position);
    if (preRelease.startsWith(QLatin1Char('-')) || preRelease.startsWith(QLatin1Char('.')))
        preRelease.remove(0, 1);
    // Trailing zero parts say nothing: 1.0 is 1.0.0.
    while (!numbers.isEmpty() && numbers.back().isEmpty())
        numbers.removeLast();
    return FeedVersion(written, std::move(numbers), std::move(preRelease));
}

std::optional<FeedVersion> FeedVersion::fromFirstNumber(const QString& text)
{
    // Compatibility forms (full-width digits and stops) become their plain
    // ones; digits of other scripts become ASCII digits.
    QString digits = text.normalized(QString::NormalizationForm_KC);
    for (QChar& character : digits) {
        if (character.isDigit())
            character = QChar(u'0' + character.digitValue());
    }
    const auto first = std::find_if(digits.cbegin(), digits.cend(), isAsciiDigit);
    if (first == digits.cend())
        return std::nullopt;
    // The slice starts with an ASCII digit, so fromString() always finds a number and the result
    // can be used untested. "Vellora 2.0" is read from its index 8 as "2.0".
    std::optional<FeedVersion> read = fromString(digits.sliced(first - digits.cbegin()));
    read->writtenText = text.trimmed();
    return read;
}

// The ordering is weak because versions written differently can be equal, such as "v1.0" and
// "1.0.0".
std::weak_ordering operator<=>(const FeedVersion& left, const FeedVersion& right)
{
    for (qsizetype index = 0; index < std::max(left.numbers.size(), right.numbers.size()); ++index) {
        // A missing part is the empty text, the same as zero: 1.0.1 against 1 ties twice, then "1"
        // beats "".
        const QString leftPart = index < left.numbers.size() ? left.numbers[index] : QString();
        const QString rightPart = index < right.numbers.size() ? right.numbers[index] : QString();
        if (const auto order = compareNumbers(leftPart, rightPart); order != 0)
            return order;
    }
    return comparePreReleases(left.preRelease, right.preRelease);
}

} // namespace quillory
