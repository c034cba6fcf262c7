/*
 * Exercises the text side of the controls: splitting a field's text into tokens, shared paragraph
 * styles, attributed strings with their HTML, RTF and drawn forms, fonts with a fallback, and
 * integer limits on a line edit. Tests build their own objects, so none depends on another having
 * run. The token test needs a shown and focused field, while the drawing test paints into an image
 * and reads the pixels back. Where a test runs over a table, the row's text or name is printed on
 * failure.
 */
#include "Corvane/controls/AttributedString.h"
#include "Corvane/controls/FontHelpers.h"
#include "Corvane/controls/ParagraphStyle.h"
#include "Corvane/controls/TextFieldHelpers.h"
#include "Corvane/controls/TokenField.h"

#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QValidator>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using corvane::AttributedString;
using corvane::ParagraphStyle;

TEST(TokenField, TokensDropBlankPiecesAndKeepTheSpacesOfTheOthers)
{
    corvane::TokenField field;
    // The text splits at its commas into "a", " b" and " ". The last piece is only a space and is
    // dropped, while " b" keeps its leading space.
    field.setText("a, b, ");
    EXPECT_EQ(field.tokens(), (QStringList{"a", " b"}));
    // With ";" as the separator a comma is ordinary text, so "y,z" stays whole. The empty piece
    // between the two semicolons is dropped.
    field.tokenizingCharacterSet = QString(";");
    field.setText("x;;y,z");
    EXPECT_EQ(field.tokens(), (QStringList{"x", "y,z"}));
    // The field has not been shown or focused, so nothing is being edited. That is reported as no
    // count at all, which differs from a count of 0.
    EXPECT_EQ(field.countTokensInEditing(), std::nullopt);

    // The count exists only during editing, so the field needs the focus before any key is sent.
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }));
    // Without a set of its own the field goes back to splitting at commas, which the rows below
    // rely on.
    field.tokenizingCharacterSet.reset();
    // Only pieces closed by a separator count. "a, b, typ" gives 2 because "typ" is still being
    // typed, and "a, , b, " also gives 2 because the blank piece between the commas is skipped.
    const struct {
        const char* text;
        int count;
    } typed[] = {
        {"", 0},
        {"typ", 0},
        {"a, b, typ", 2},
        {"a, b,", 2},
        {"a, , b, ", 2},
    };
    for (const auto& entry : typed) {
        // Typed keys add to the text already there, so each row starts from an empty field.
        field.clear();
        QTest::keyClicks(&field, entry.text);
        EXPECT_EQ(field.countTokensInEditing(), entry.count) << entry.text;
    }
}

TEST(ParagraphStyle, TheSevenStylesAreSharedObjectsWithTheirOneSetting)
{
    using Getter = const ParagraphStyle& (*)();
    // Plain function pointers, so one loop can call each getter twice.
    const Getter getters[] = {&ParagraphStyle::textLeftStyle, &ParagraphStyle::textRightStyle, &ParagraphStyle::textCenterStyle,
        &ParagraphStyle::truncatingHeadStyle, &ParagraphStyle::truncatingMiddleStyle, &ParagraphStyle::truncatingTailStyle,
        &ParagraphStyle::wordWrappingStyle};
    // Compares addresses, not contents: a getter that returned an equal but newly built style
    // would fail.
    for (const Getter getter : getters)
        EXPECT_EQ(&getter(), &getter());
    EXPECT_EQ(ParagraphStyle::textRightStyle().alignment, Qt::AlignRight);
    EXPECT_EQ(ParagraphStyle::textCenterStyle().alignment, Qt::AlignHCenter);
    EXPECT_EQ(ParagraphStyle::truncatingHeadStyle().truncation, Qt::ElideLeft);
    EXPECT_EQ(ParagraphStyle::truncatingMiddleStyle().truncation, Qt::ElideMiddle);
    EXPECT_EQ(ParagraphStyle::truncatingTailStyle().truncation, Qt::ElideRight);
    EXPECT_FALSE(ParagraphStyle::truncatingTailStyle().wrapsWords);
    EXPECT_TRUE(ParagraphStyle::wordWrappingStyle().wrapsWords);
}

TEST(AttributedString, UpdateAddsAttributesToACopyAndLeavesTheOriginal)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(Qt::red));
    const AttributedString original = AttributedString::format(bold, "Apply");
    QTextCharFormat blue;
    blue.setForeground(QColor(Qt::blue));
    // Both formats set a foreground, so the new blue replaces the red. The bold weight has no
    // counterpart in the new format and is kept.
    const AttributedString updated = AttributedString::update(blue, original);
    EXPECT_EQ(original.attributesAt(0).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(updated.attributesAt(0).foreground().color(), QColor(Qt::blue));
    // "Apply" has five characters, so 4 is the last valid index. Index 5 lies past the end and
    // gives an empty format.
    EXPECT_EQ(updated.attributesAt(4).fontWeight(), QFont::Bold);
    EXPECT_EQ(updated.attributesAt(5), QTextCharFormat());
}

TEST(AttributedString, AppendReplaceColourAndHtml)
{
    AttributedString text;
    EXPECT_TRUE(text.isEmpty());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    text.append("Time", {});
    text.append("lapse", italic);
    EXPECT_EQ(text.string(), "Timelapse");
    EXPECT_FALSE(text.attributesAt(0).fontItalic());
    // "Time" fills indexes 0 to 3, so index 4 is the first letter of the italic run.
    EXPECT_TRUE(text.attributesAt(4).fontItalic());
    // No range is passed: the colour goes on the whole string, checked here at index 8, the last
    // character of the second run.
    text.addForegroundColor(Qt::green);
    EXPECT_EQ(text.attributesAt(8).foreground().color(), QColor(Qt::green));
    const auto html = text.htmlDocument();
    // Stops the test if there is no document, since the next lines dereference it.
    ASSERT_TRUE(html);
    EXPECT_TRUE(html->contains("lapse"));
    EXPECT_TRUE(html->contains("font-style:italic"));
    // The two runs collapse into one that covers the new text, and the colour added above
    // survives.
    text.replaceAllCharacters("Done");
    EXPECT_EQ(text.string(), "Done");
    EXPECT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(text.attributesAt(3).foreground().color(), QColor(Qt::green));
}

TEST(AttributedString, RichTextHasItsTablesRunsAndEscapes)
{
    QTextCharFormat boldRed;
    boldRed.setFontWeight(QFont::Bold);
    boldRed.setForeground(QColor(255, 0, 0));
    QTextCharFormat italicSerif;
    // Braces delimit groups in RTF, so a family name containing them shows whether the font table
    // escapes its entries.
    italicSerif.setFontFamilies({QStringLiteral("Times {Roman}")});
    // RTF gives font sizes in half points, so 10.5 points must come out as \fs21. The runs without
    // a size come out as \fs24, which is 12 points.
    italicSerif.setFontPointSize(10.5);
    italicSerif.setFontItalic(true);
    italicSerif.setForeground(QColor(0, 128, 255));
    QTextCharFormat plain;

    corvane::AttributedString twoRuns(QStringLiteral("Deflicker "), boldRed);
    twoRuns.append(QStringLiteral("on"), italicSerif);
    // An uncoloured run sits between two red ones. Both red runs must refer to the same table
    // entry, \cf1, and the middle run must carry no colour reference.
    corvane::AttributedString sameColourTwice(QStringLiteral("a"), boldRed);
    sameColourTwice.append(QStringLiteral("b"), plain);
    sameColourTwice.append(QStringLiteral("c"), boldRed);

    const QByteArray header = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n";
    const struct {
        const char* what;
        corvane::AttributedString string;
        QByteArray expected;
    } cases[] = {
        {"a bold red word", corvane::AttributedString(QStringLiteral("word"), boldRed),
            header + "{\\fonttbl{\\f0\\fnil Helvetica;}}\n{\\colortbl;\\red255\\green0\\blue0;}\n\\pard\\plain {\\f0\\fs24\\b\\cf1 word}}"},
        {"two runs, two fonts, two colours", twoRuns,
            header + "{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil Times \\{Roman\\};}}\n"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}\n"
                     "\\pard\\plain {\\f0\\fs24\\b\\cf1 Deflicker }{\\f1\\fs21\\i\\cf2 on}}"},
        {"a colour used twice is one entry", sameColourTwice,
            header + "{\\fonttbl{\\f0\\fnil Helvetica;}}\n{\\colortbl;\\red255\\green0\\blue0;}\n"
                     "\\pard\\plain {\\f0\\fs24\\b\\cf1 a}{\\f0\\fs24 b}{\\f0\\fs24\\b\\cf1 c}}"},
        {"escapes", corvane::AttributedString(QString::fromUtf8("a\\b{c}\td\ne \u00e9 \U0001F600"), plain),
            header + "{\\fonttbl{\\f0\\fnil Helvetica;}}\n{\\colortbl;}\n"
                     "\\pard\\plain {\\f0\\fs24 a\\\\b\\{c\\}\\tab d\\par\ne \\u233? \\u-10179?\\u-8704?}}"},
        {"nothing", corvane::AttributedString(), header + "{\\fonttbl}\n{\\colortbl;}\n\\pard\\plain }"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.string.rtf(), entry.expected) << entry.what;
}

TEST(AttributedString, DrawTruncatedStaysInsideItsRectangle)
{
    // The image is larger than the text's rectangle on all four sides, so ink that spills over has
    // somewhere to show.
    QImage image(120, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QTextCharFormat black;
    black.setForeground(QColor(Qt::black));
    // 300 characters are far more than 100 by 30 pixels hold at an ordinary font size, so the text
    // has to be cut.
    const AttributedString text = AttributedString::format(black, QString("word ").repeated(60));
    {
        // The inner scope destroys the painter, which finishes the painting before the pixels are
        // read.
        QPainter painter(&image);
        text.drawTruncated(painter, QRectF(10, 10, 100, 30));
    }
    // Without this flag the test would also pass if nothing were drawn.
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                inked = true;
                // This is the drawing rectangle grown by one pixel on each side, which leaves room
                // for smoothed glyph edges.
                EXPECT_TRUE(QRect(9, 9, 102, 32).contains(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(inked);
}

TEST(FontHelpers, FontsNeverComeOutMissing)
{
    // No font has this family name, so the application font's family takes its place while the
    // requested size of 17 is kept.
    const QFont fallback = corvane::secureFont("No Such Family 1234", 17);
    EXPECT_EQ(fallback.family(), QGuiApplication::font().family());
    EXPECT_EQ(fallback.pointSizeF(), 17);
    EXPECT_EQ(corvane::safeItalicSystemFont(12).pointSizeF(), 12);
    EXPECT_EQ(corvane::mediumSystemFont(11).weight(), QFont::Medium);
    // Only the order of the two sizes is checked, because the system font's actual size depends on
    // the platform.
    EXPECT_LT(corvane::systemFont(corvane::ControlSize::mini).pointSizeF(), corvane::systemFont(corvane::ControlSize::regular).pointSizeF());
    const QFontMetricsF metrics(fallback);
    EXPECT_DOUBLE_EQ(corvane::coreTextLineHeight(fallback), metrics.ascent() + metrics.descent() + metrics.leading());
}

TEST(TextFieldHelpers, IntegerLimitsClampTheFieldAndBoundTheValidator)
{
    QLineEdit field("42");
    // The field has no validator yet, so the call leaves 42 alone although it lies above the limit
    // of 10.
    corvane::setIntegerMinMax(field, 0, 10);
    EXPECT_EQ(field.text(), "42");
    // With an integer validator in place the same call cuts 42 to 10 and moves the validator's
    // bounds. The field is the validator's parent and deletes it.
    field.setValidator(new QIntValidator(&field));
    corvane::setIntegerMinMax(field, 0, 10);
    EXPECT_EQ(field.text(), "10");
    const auto* validator = qobject_cast<const QIntValidator*>(field.validator());
    EXPECT_EQ(validator->bottom(), 0);
    EXPECT_EQ(validator->top(), 10);
    field.setText("5");
    // The limits are passed with the minimum above the maximum. The minimum decides, so 5 becomes
    // 10.
    corvane::setIntegerMinMax(field, 10, 0);
    EXPECT_EQ(field.text(), "10");

    // The caller takes ownership of the label it gets back.
    std::unique_ptr<QLabel> label(corvane::makeLabel(QRect(5, 6, 70, 20)));
    EXPECT_EQ(label->geometry(), QRect(5, 6, 70, 20));
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
}
