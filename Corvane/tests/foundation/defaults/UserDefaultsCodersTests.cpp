/*
 * Checks the coders that turn C++ values into property-list entries and back. Two helpers carry
 * most of the work: expectStoredAs() writes a value and compares both the raw entry and the value
 * read back, while read() plants a raw entry, or none, and returns what the coder makes of it.
 * Later tests look at rectangles, media times, JSON, persistent URLs and stepwise changes to
 * numbers. All of them share one suite and one key, so a write replaces the entry left by the step
 * before.
 */
#include "Corvane/foundation/defaults/AVFileTypeUDC.h"
#include "Corvane/foundation/defaults/AVVideoCodecTypeUDC.h"
#include "Corvane/foundation/defaults/BoolUDC.h"
#include "Corvane/foundation/defaults/BundleVersionUDC.h"
#include "Corvane/foundation/defaults/CGFloatUDC.h"
#include "Corvane/foundation/defaults/CGPointUDC.h"
#include "Corvane/foundation/defaults/CGRectUDC.h"
#include "Corvane/foundation/defaults/CGSizeUDC.h"
#include "Corvane/foundation/defaults/CMTimeRangeUDC.h"
#include "Corvane/foundation/defaults/CMTimeUDC.h"
#include "Corvane/foundation/defaults/DataUDC.h"
#include "Corvane/foundation/defaults/DateFormatterStyleUDC.h"
#include "Corvane/foundation/defaults/DateUDC.h"
#include "Corvane/foundation/defaults/DictUDC.h"
#include "Corvane/foundation/defaults/DoubleUDC.h"
#include "Corvane/foundation/defaults/EnumIntUDC.h"
#include "Corvane/foundation/defaults/EnumStringArrayUDC.h"
#include "Corvane/foundation/defaults/EnumStringUDC.h"
#include "Corvane/foundation/defaults/FloatUDC.h"
#include "Corvane/foundation/defaults/ImageExportFormatUDC.h"
#include "Corvane/foundation/defaults/IntUDC.h"
#include "Corvane/foundation/defaults/JSONCodableUDC.h"
#include "Corvane/foundation/defaults/NSArrayUDC.h"
#include "Corvane/foundation/defaults/NSNumberUDC.h"
#include "Corvane/foundation/defaults/NSObjectUDC.h"
#include "Corvane/foundation/defaults/PersistentURLUDC.h"
#include "Corvane/foundation/defaults/StringArrayUDC.h"
#include "Corvane/foundation/defaults/StringUDC.h"
#include "Corvane/foundation/defaults/UIntUDC.h"
#include "Corvane/foundation/defaults/URLArrayUDC.h"
#include "Corvane/foundation/defaults/URLUDC.h"
#include "Platform/foundation/URLPath.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace corvane;
using platform::PropertyListValue;

namespace {

// An enumeration with text raw values, used to try the text enumeration coders. It has no
// comparison of its own; == works through the implicit conversion to Case.
class Tone {
public:
    enum Case { warm, cool };
    constexpr Tone(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }
    QString rawValue() const { return value_ == warm ? QStringLiteral("warm") : QStringLiteral("cool"); }
    static std::optional<Tone> fromRawValue(const QString& raw)
    {
        if (raw == QLatin1String("warm"))
            return Tone(warm);
        if (raw == QLatin1String("cool"))
            return Tone(cool);
        return std::nullopt;
    }

private:
    Case value_;
};

// An enumeration with integer raw values. They leave a gap at 1, so a number between two valid
// ones can be shown to be refused.
class Quality {
public:
    enum Case { draft = 0, best = 2 };
    constexpr Quality(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }
    int rawValue() const { return value_; }
    static std::optional<Quality> fromRawValue(int raw)
    {
        // The number is checked before the cast, since casting an unknown one would give a value
        // that matches no case.
        if (raw == draft || raw == best)
            return Quality(static_cast<Case>(raw));
        return std::nullopt;
    }

private:
    Case value_;
};

struct Margins {
    double top = 0;
    std::vector<int> stops;
    bool operator==(const Margins&) const = default;
    // The order of these calls is the order of the members in the JSON text that a test below
    // compares byte for byte.
    void encode(KeyedEncoder& container) const
    {
        container.encode("top", top);
        container.encode("stops", stops);
    }
    // The names have to match those in encode(). A member of the wrong type makes the whole decode
    // fail, as the JSON test below shows.
    static Margins decode(const KeyedDecoder& container) { return {container.decode<double>("top"), container.decode<std::vector<int>>("stops")}; }
};

class UserDefaultsCoders : public testing::Test {
protected:
    void SetUp() override
    {
        store.removeObjectForKey(key);
    }

    // Writes `value`, checks its stored form and that it reads back, then that
    // writing none removes the entry.
    template <typename Coder>
    void expectStoredAs(const typename Coder::CodableType& value, const PropertyListValue& storedForm)
    {
        const Coder coder;
        coder.encode(value, store, key);
        // A round trip alone would also pass if the stored form changed; comparing the raw entry
        // pins the form that existing entries have.
        EXPECT_EQ(store.objectForKey(key), storedForm);
        EXPECT_EQ(coder.decode(store, key), value);
        coder.encode(std::nullopt, store, key);
        EXPECT_FALSE(store.objectForKey(key));
    }

    // What the coder reads from an entry holding `stored` (or from a missing entry).
    template <typename Coder>
    std::optional<typename Coder::CodableType> read(const std::optional<PropertyListValue>& stored)
    {
        // Entries outlast a call, so "missing" has to be made by removing what the previous call
        // stored.
        if (stored)
            store.setObject(key, *stored);
        else
            store.removeObjectForKey(key);
        return Coder().decode(store, key);
    }

    platform::UserDefaults& store = *platform::UserDefaults::suite("test.coders");
    const std::string key = "Entry";
};

} // namespace

TEST_F(UserDefaultsCoders, EachCoderStoresItsFormAndReadsItBack)
{
    // The extra 250 ms show that fractions of a second survive.
    const auto date = QDateTime::fromMSecsSinceEpoch(1'650'000'000'250, Qt::UTC);
    expectStoredAs<BoolUDC>(true, true);
    expectStoredAs<IntUDC>(-42, -42);
    // This is beyond the signed 64-bit range, so the entry must be kept as an unsigned number.
    expectStoredAs<UIntUDC>(std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<unsigned long long>::max());
    // The float is widened, not rounded to the double 0.1: the entry holds about 0.10000000149.
    expectStoredAs<FloatUDC>(0.1f, static_cast<double>(0.1f));
    expectStoredAs<DoubleUDC>(0.1, 0.1);
    expectStoredAs<CGFloatUDC>(-2.5, -2.5);
    expectStoredAs<StringUDC>(QStringLiteral("naïve"), QStringLiteral("naïve"));
    expectStoredAs<StringArrayUDC>({"a", "b"}, PropertyListValue::Array{QStringLiteral("a"), QStringLiteral("b")});
    // In an array, URLs are stored as their encoded text, with %20 left as it is; a single URL,
    // further down, is stored as a URL value.
    expectStoredAs<URLArrayUDC>({QUrl("file:///a%20b"), QUrl("https://x.org/?q=1")},
        PropertyListValue::Array{QStringLiteral("file:///a%20b"), QStringLiteral("https://x.org/?q=1")});
    expectStoredAs<DictUDC>({{"k", 1}}, PropertyListValue::Dictionary{{"k", 1}});
    // The length is given because a plain C string would end at the zero byte.
    expectStoredAs<DataUDC>(QByteArray("\0\1", 2), QByteArray("\0\1", 2));
    expectStoredAs<DateUDC>(date, date);
    expectStoredAs<URLUDC>(QUrl("https://x.org/a"), QUrl("https://x.org/a"));
    expectStoredAs<NSObjectUDC>(QStringLiteral("any"), QStringLiteral("any"));
    expectStoredAs<NSArrayUDC>({1, true}, PropertyListValue::Array{1, true});
    expectStoredAs<NSNumberUDC>(2.5, 2.5);
    expectStoredAs<CGPointUDC>({1, -2}, PropertyListValue::Dictionary{{"x", 1.0}, {"y", -2.0}});
    expectStoredAs<CGSizeUDC>({3, 4}, PropertyListValue::Dictionary{{"width", 3.0}, {"height", 4.0}});
    // The four numbers lie side by side in one dictionary, not in a nested point and size.
    expectStoredAs<CGRectUDC>({1, 2, 3, 4}, PropertyListValue::Dictionary{{"x", 1.0}, {"y", 2.0}, {"width", 3.0}, {"height", 4.0}});
    expectStoredAs<DateFormatterStyleUDC>(platform::DateFormatterStyle::longStyle(), 3ULL);
    expectStoredAs<ImageExportFormatUDC>(ImageExportFormat::tiff, 3);
    expectStoredAs<AVFileTypeUDC>(platform::FileType::quickTimeMovie, QStringLiteral("com.apple.quicktime-movie"));
    expectStoredAs<AVVideoCodecTypeUDC>(platform::VideoCodecType::hevc, QStringLiteral("hvc1"));
    // The version is written with all three parts, even when the last is 0.
    expectStoredAs<BundleVersionUDC>({2, 1, 0}, QStringLiteral("2.1.0"));
    expectStoredAs<EnumStringUDC<Tone>>(Tone::cool, QStringLiteral("cool"));
    expectStoredAs<EnumIntUDC<Quality>>(Quality::best, 2);
    expectStoredAs<EnumStringArrayUDC<Tone>>({Tone::cool, Tone::warm}, PropertyListValue::Array{QStringLiteral("cool"), QStringLiteral("warm")});
    expectStoredAs<JSONCodableUDC<Margins>>({1.5, {1, 2}}, QByteArray(R"({"top":1.5,"stops":[1,2]})"));

    // A range keeps the value and timescale of both times, so 1001/600 comes back as the same
    // fraction and a negative duration survives.
    const platform::MediaTimeRange range{platform::MediaTime::make(1001, 600), platform::MediaTime::make(-7, 30000)};
    expectStoredAs<CMTimeRangeUDC>(range,
        PropertyListValue::Dictionary{{"start", PropertyListValue::Dictionary{{"value", 1001}, {"timescale", 600}, {"flags", 1}}},
            {"duration", PropertyListValue::Dictionary{{"value", -7}, {"timescale", 30000}, {"flags", 1}}}});
}

TEST_F(UserDefaultsCoders, UnusableEntriesReadAsTheTableSays)
{
    // This text contains no number, which makes the numeric coders below fall back to 0 or false.
    const PropertyListValue text = QStringLiteral("abc");
    // Numbers and Booleans convert whatever is stored; only a missing entry is none.
    EXPECT_EQ(read<BoolUDC>(std::nullopt), std::nullopt);
    EXPECT_EQ(read<BoolUDC>(text), false);
    EXPECT_EQ(read<BoolUDC>(1), true);
    EXPECT_EQ(read<IntUDC>(text), 0);
    EXPECT_EQ(read<IntUDC>(std::nullopt), std::nullopt);
    // A negative number becomes 0 and does not wrap round to a huge unsigned one.
    EXPECT_EQ(read<UIntUDC>(-5), 0u);
    // Raw bytes are not read as text, so even the digit "1" gives 0; the text "2.5" on the next
    // line is converted.
    EXPECT_EQ(read<DoubleUDC>(QByteArray("1")), 0.0);
    EXPECT_EQ(read<CGFloatUDC>(QStringLiteral("2.5")), 2.5);

    EXPECT_EQ(read<StringUDC>(QByteArray("abc")), std::nullopt);
    EXPECT_EQ(read<StringUDC>(5), QStringLiteral("5"));
    // One element of the wrong type makes the whole array unusable, and so does one invalid URL in
    // the next check.
    EXPECT_EQ(read<StringArrayUDC>(PropertyListValue::Array{QStringLiteral("a"), 1}), std::nullopt);
    EXPECT_EQ(read<URLArrayUDC>(PropertyListValue::Array{QStringLiteral("https://a.org"), QStringLiteral("http://exa mple.org")}), std::nullopt);
    // An empty array is a value of its own and differs from no value.
    EXPECT_EQ(read<URLArrayUDC>(PropertyListValue::Array{}), std::vector<QUrl>{});
    EXPECT_EQ(read<DictUDC>(text), std::nullopt);
    EXPECT_EQ(read<DataUDC>(text), std::nullopt);
    // A number is not taken for a timestamp.
    EXPECT_EQ(read<DateUDC>(1000), std::nullopt);
    EXPECT_EQ(read<NSArrayUDC>(text), std::nullopt);
    EXPECT_EQ(read<NSNumberUDC>(text), std::nullopt);
    // A stored false must come back as false and not be mistaken for a missing entry.
    EXPECT_EQ(read<NSNumberUDC>(false), PropertyListValue(false));

    // A point needs both coordinates, and both as numbers: the text "1" is refused here although
    // CGFloatUDC converts text.
    EXPECT_EQ(read<CGPointUDC>(PropertyListValue::Dictionary{{"x", 1}}), std::nullopt);
    EXPECT_EQ(read<CGPointUDC>(PropertyListValue::Dictionary{{"x", QStringLiteral("1")}, {"y", 2}}), std::nullopt);
    EXPECT_EQ(read<CGPointUDC>(PropertyListValue::Array{1, 2}), std::nullopt);
    EXPECT_EQ(read<CGPointUDC>(PropertyListValue::Dictionary{{"x", 1}, {"y", 2}}), (platform::Point{1, 2}));
    EXPECT_EQ(read<CGSizeUDC>(PropertyListValue::Dictionary{{"width", 1}}), std::nullopt);
    EXPECT_EQ(read<CGRectUDC>(PropertyListValue::Dictionary{{"x", 1}, {"y", 2}, {"width", 3}}), std::nullopt);
    EXPECT_EQ(read<CMTimeRangeUDC>(PropertyListValue::Dictionary{{"start", 1}}), std::nullopt);
    // A timescale of 5,000,000,000 does not fit in 32 bits. The start time is refused, and with it
    // the range, although the duration is usable.
    EXPECT_EQ(read<CMTimeRangeUDC>(PropertyListValue::Dictionary{
                  {"start", PropertyListValue::Dictionary{{"value", 1}, {"timescale", 5'000'000'000LL}, {"flags", 1}}},
                  {"duration", PropertyListValue::Dictionary{{"value", 1}, {"timescale", 1}, {"flags", 1}}}}),
        std::nullopt);

    // The style is not checked against known values: 7 passes through unchanged.
    EXPECT_EQ(read<DateFormatterStyleUDC>(7), platform::DateFormatterStyle{7});
    EXPECT_EQ(read<DateFormatterStyleUDC>(text), std::nullopt);
    EXPECT_EQ(read<ImageExportFormatUDC>(1), ImageExportFormat::png);
    // A floating-point entry is accepted when it equals a known number.
    EXPECT_EQ(read<ImageExportFormatUDC>(2.0), ImageExportFormat::jpg);
    // 0, 5 and -1 match no format, 1e300 is far beyond the integer range, and the text "2" is not
    // converted to a number.
    for (const auto& unusable : {PropertyListValue(0), PropertyListValue(5), PropertyListValue(-1), PropertyListValue(1e300), PropertyListValue(QStringLiteral("2"))})
        EXPECT_EQ(read<ImageExportFormatUDC>(unusable), std::nullopt);
    EXPECT_EQ(read<ImageExportFormatUDC>(std::nullopt), std::nullopt);
    // A damaged file type reads as none instead of reaching code that needs a known type.
    EXPECT_EQ(read<AVFileTypeUDC>(QStringLiteral("public.unknown")), std::nullopt);
    EXPECT_EQ(read<AVVideoCodecTypeUDC>(QStringLiteral("xyz1")), std::nullopt);
    EXPECT_EQ(read<BundleVersionUDC>(QStringLiteral("2.1")), (BundleVersion{2, 1, 0}));
    // A number is read as if it were version text, so 3 gives 3.0.0, while raw bytes on the next
    // line give nothing.
    EXPECT_EQ(read<BundleVersionUDC>(3), (BundleVersion{3, 0, 0}));
    EXPECT_EQ(read<BundleVersionUDC>(QByteArray("1.0")), std::nullopt);

    EXPECT_EQ(read<EnumStringUDC<Tone>>(QStringLiteral("hot")), std::nullopt);
    // A missing entry and an unreadable text both come out as draft, whose raw value is 0. A
    // readable number without a case, such as 1, gives no value.
    EXPECT_EQ(read<EnumIntUDC<Quality>>(std::nullopt), Quality::draft);
    EXPECT_EQ(read<EnumIntUDC<Quality>>(text), Quality::draft);
    EXPECT_EQ(read<EnumIntUDC<Quality>>(1), std::nullopt);
    // Unknown names are left out and the rest keep their order. An element that is not text, as in
    // the last check, makes the whole array unusable.
    EXPECT_EQ(read<EnumStringArrayUDC<Tone>>(PropertyListValue::Array{QStringLiteral("warm"), QStringLiteral("hot"), QStringLiteral("cool")}),
        (std::vector<Tone>{Tone::warm, Tone::cool}));
    EXPECT_EQ(read<EnumStringArrayUDC<Tone>>(PropertyListValue::Array{}), std::vector<Tone>{});
    EXPECT_EQ(read<EnumStringArrayUDC<Tone>>(PropertyListValue::Array{QStringLiteral("warm"), 1}), std::nullopt);
}

TEST_F(UserDefaultsCoders, RectanglesAreStoredAsTheSameArea)
{
    // A width of -4 starting at x 10 covers the span from 6 to 10, so the entry holds x 6 and
    // width 4.
    CGRectUDC().encode(platform::Rect(10, 5, -4, 2), store, key);
    EXPECT_EQ(store.objectForKey(key), (PropertyListValue(PropertyListValue::Dictionary{{"x", 6.0}, {"y", 5.0}, {"width", 4.0}, {"height", 2.0}})));
    // Compared by area, since the origin and width read back differ from those written.
    EXPECT_TRUE(CGRectUDC().decode(store, key)->equalTo(platform::Rect(10, 5, -4, 2)));
}

TEST_F(UserDefaultsCoders, MediaTimesAreNeverMissingAndStoreTheirSeconds)
{
    // Unlike the other coders, this one gives a zero time for a missing entry, with a timescale of
    // one million.
    EXPECT_EQ(CMTimeUDC().decode(store, key), platform::MediaTime::make(0, 1'000'000));
    CMTimeUDC().encode(platform::MediaTime::make(3, 2), store, key);
    EXPECT_EQ(store.objectForKey(key), PropertyListValue(1.5));
    // Only the seconds are stored, so 3/2 returns as 1,500,000 over 1,000,000: the same time, but
    // not the same fraction.
    const auto readBack = CMTimeUDC().decode(store, key);
    EXPECT_EQ(readBack->value, 1'500'000);
    EXPECT_EQ(readBack->timescale, 1'000'000);
    CMTimeUDC().encode(std::nullopt, store, key);
    EXPECT_FALSE(store.objectForKey(key));
}

TEST_F(UserDefaultsCoders, JsonThatDoesNotDecodeIsLeftAlone)
{
    // The JSON is well formed, but "top" holds text where a number is expected. The decode fails
    // and the entry stays as it was.
    store.setObject(key, QByteArray(R"({"top": "high", "stops": []})"));
    EXPECT_EQ(JSONCodableUDC<Margins>().decode(store, key), std::nullopt);
    EXPECT_EQ(store.objectForKey(key), PropertyListValue(QByteArray(R"({"top": "high", "stops": []})")));
    // The same kind of JSON stored as text is refused, because the coder expects bytes.
    store.setObject(key, QStringLiteral(R"({"top": 1, "stops": []})"));
    EXPECT_EQ(JSONCodableUDC<Margins>().decode(store, key), std::nullopt);

    // JSON has no form for NaN, so encoding fails. The failed write also removes the text entry
    // stored just before.
    JSONCodableUDC<Margins>().encode(Margins{std::numeric_limits<double>::quiet_NaN(), {}}, store, key);
    EXPECT_FALSE(store.objectForKey(key));
}

TEST_F(UserDefaultsCoders, PersistentURLsStoreTheAbsolutePath)
{
    vellora_testing::TemporaryFolder folder;
    // The space in the name shows that the plain path is stored, without the percent encoding a
    // URL would have.
    const auto file = folder.write("photos/a b.jpg");
    const auto url = platform::fileURL(file);
    const PersistentURLUDC coder;

    coder.encode(url, store, key);
    EXPECT_EQ(store.objectForKey(key), PropertyListValue(QByteArray::fromStdString(file.string())));
    EXPECT_EQ(coder.decode(store, key), url);

    // Only existing local items can be kept; a failed write leaves the entry as it was.
    coder.encode(QUrl("https://example.org/a.jpg"), store, key);
    coder.encode(platform::fileURL(folder.path() / "missing.jpg"), store, key);
    EXPECT_EQ(coder.decode(store, key), url);

    // With the file gone, decoding gives no value and prints one line, but the entry is kept.
    std::filesystem::remove(file);
    testing::internal::CaptureStdout();
    EXPECT_EQ(coder.decode(store, key), std::nullopt);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_TRUE(store.objectForKey(key));

    // A relative path, an absolute one that names nothing here and an empty entry are all refused.
    for (const auto& damaged : {QByteArray("relative/path"), QByteArray("/a\xff\xfe"), QByteArray()}) {
        store.setObject(key, damaged);
        testing::internal::CaptureStdout();
        EXPECT_EQ(coder.decode(store, key), std::nullopt);
        // The text is not needed, but the capture has to be ended before the next round starts
        // another one.
        testing::internal::GetCapturedStdout();
    }
    coder.encode(std::nullopt, store, key);
    EXPECT_FALSE(store.objectForKey(key));
}

TEST_F(UserDefaultsCoders, PersistentURLsKeepEveryByteOfTheName)
{
    vellora_testing::TemporaryFolder folder;
    const PersistentURLUDC coder;
    // Two of the names are not valid UTF-8 and one begins with a byte-order mark, so a detour
    // through decoded text could change them. The last literal is split because the "d" would
    // otherwise be read as part of the hex escape.
    for (const char* name : {"caf\xe9 shots", "\xef\xbb\xbfshots", "bad\xff" "dir"}) {
        SCOPED_TRACE(name);
        const auto path = folder.path() / name;
        std::filesystem::create_directory(path);
        coder.encode(platform::fileURL(path), store, key);
        EXPECT_EQ(store.objectForKey(key), PropertyListValue(QByteArray::fromStdString(path.string())));
        const auto decoded = coder.decode(store, key);
        // The next line dereferences the result, so the test must stop here if there is none.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(platform::filePath(*decoded), path);
    }
}

TEST_F(UserDefaultsCoders, IncrementsChangeOnlyExistingNumbersAndSaturate)
{
    // A missing entry is not taken as 0, and no entry is created.
    increment(IntUDC(), 5, store, key);
    EXPECT_FALSE(store.objectForKey(key));

    // Adding 5 to one below the maximum would overflow, so the result stops at the maximum; the
    // next case stops at the minimum in the same way.
    IntUDC().encode(std::numeric_limits<std::int64_t>::max() - 1, store, key);
    increment(IntUDC(), 5, store, key);
    EXPECT_EQ(IntUDC().decode(store, key), std::numeric_limits<std::int64_t>::max());
    IntUDC().encode(std::numeric_limits<std::int64_t>::min() + 1, store, key);
    decrement(IntUDC(), 2, store, key);
    EXPECT_EQ(IntUDC().decode(store, key), std::numeric_limits<std::int64_t>::min());
    // 1 minus 3 stops at 0 instead of wrapping round.
    UIntUDC().encode(1u, store, key);
    decrement(UIntUDC(), 3u, store, key);
    EXPECT_EQ(UIntUDC().decode(store, key), 0u);
    // These numbers are exact in binary, so the sum can be compared without a tolerance.
    DoubleUDC().encode(1.25, store, key);
    increment(DoubleUDC(), 0.5, store, key);
    EXPECT_EQ(DoubleUDC().decode(store, key), 1.75);
}
