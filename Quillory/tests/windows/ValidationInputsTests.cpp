/*
 * Drives the validating text field and text view through key events, the clipboard, the
 * accessibility interfaces and the owner's replaceText. The tests keep two results apart:
 * isValidText follows the text as it changes, while isValidField, which decides the red colour,
 * turns false only when an edit ends. The later tests hold the text view to its maximum length,
 * counted in UTF-16 code units but cut between whole characters, and check that lastChangeWasCut
 * tells of each cut.
 */
#include "Corvane/foundation/text/StringMatching.h"
#include "Quillory/windows/DesktopValidationBoxView.h"
#include "Quillory/windows/DesktopValidationTextField.h"
#include "Quillory/windows/DesktopValidationTextView.h"

#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>

#include <functional>

using namespace quillory;

TEST(ValidationInputsTests, FieldTurnsRedOnlyWhenTheEditEnds)
{
    DesktopValidationTextField field;
    int changes = 0;
    field.textValidationBlock = corvane::isValidEmail;
    field.isValidTextDidChangeBlock = [&] { ++changes; };
    EXPECT_TRUE(field.isValidField) << "an untouched empty field is grey";

    // This text has no dot after the at sign and fails the email test, yet the field stays grey
    // until Return ends the edit.
    QTest::keyClicks(&field, QStringLiteral("ada@orvalent"));
    EXPECT_TRUE(field.isEditing);
    EXPECT_TRUE(field.isValidField) << "grey while typing";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.isValidField) << "red once the edit ends";
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(Qt::red));
    // The callback reports a change of the text's result, not of the colour. The result was false
    // before the typing and still is, so turning red calls nothing.
    EXPECT_EQ(changes, 0);

    // A test that accepts everything is swapped in without touching the text. Return leaves the
    // field red, which shows that ending an edit uses the result stored at the last change of the
    // text.
    field.textValidationBlock = [](const QString&) { return true; };
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.isValidField) << "ending an edit does not test again";
    field.textValidationBlock = corvane::isValidEmail;

    QTest::keyClicks(&field, QStringLiteral(".example"));
    EXPECT_TRUE(field.isValidField) << "back at once";
    EXPECT_EQ(changes, 1);
    // The address now ends in ".examplexyz" and still passes, so the result stays true and the
    // count stays at 1.
    QTest::keyClicks(&field, QStringLiteral("xyz"));
    EXPECT_EQ(changes, 1) << "once per change of the result, not per key";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(field.isValidField);
    EXPECT_NE(field.palette().color(QPalette::Text), QColor(Qt::red));
}

TEST(ValidationInputsTests, FieldWithoutTestFailsEveryText)
{
    // With no textValidationBlock the result never leaves false: the callback stays silent, and
    // the field turns invalid at the end of the edit like one with a faulty text.
    DesktopValidationTextField field;
    int changes = 0;
    field.isValidTextDidChangeBlock = [&] { ++changes; };
    QTest::keyClicks(&field, QStringLiteral("anything"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(field.isValidText);
    EXPECT_FALSE(field.isValidField);
}

TEST(ValidationInputsTests, TextViewRecoloursItsBoxAndKeepsItsFont)
{
    DesktopValidationBoxView box;
    // The view is a child of the box but lives on the stack, so it must be declared after it. It
    // is then destroyed first and leaves its parent, which would otherwise delete it a second
    // time.
    DesktopValidationTextView view(&box);
    view.validationBoxView = &box;
    view.textValidationBlock = corvane::isValidMessage;
    EXPECT_EQ(box.radius, 0) << "nobody set it";
    // The edit is begun and ended by direct calls, so the test needs no focus change to reach the
    // faulty state.
    view.textDidBeginEditing();
    view.textDidEndEditing();
    EXPECT_FALSE(box.isValidField) << "an empty message is faulty once the edit ends";
    EXPECT_EQ(view.font().pixelSize(), 13);

    QTest::keyClicks(&view, QStringLiteral("Hi"));
    EXPECT_TRUE(view.isValidText);
    EXPECT_TRUE(box.isValidField);
    QTextCursor cursor(view.document());
    // The format at the end is that of the character before the cursor, so this reads the colour
    // of the typed text itself and not just the palette.
    cursor.movePosition(QTextCursor::End);
    EXPECT_NE(cursor.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(view.font().pixelSize(), 13);
}

TEST(ValidationInputsTests, AFieldSetThroughTheAccessibilityInterfacesIsValidatedAsTyping)
{
    // Each route starts from "ada" and must end at the same address: by inserting at offset 3, by
    // replacing offsets 0 to 3, or by setting the accessible value.
    const struct {
        const char* route;
        std::function<void(QAccessibleInterface&)> set;
    } routes[] = {
        {"insertText", [](QAccessibleInterface& field) { field.editableTextInterface()->insertText(3, QStringLiteral("@orvalent.example")); }},
        {"replaceText", [](QAccessibleInterface& field) { field.editableTextInterface()->replaceText(0, 3, QStringLiteral("ada@orvalent.example")); }},
        {"the value", [](QAccessibleInterface& field) { field.setText(QAccessible::Value, QStringLiteral("ada@orvalent.example")); }},
    };
    for (const auto& entry : routes) {
        DesktopValidationTextField field;
        int changes = 0;
        field.textValidationBlock = corvane::isValidEmail;
        field.isValidTextDidChangeBlock = [&] { ++changes; };
        field.replaceText(QStringLiteral("ada"));
        // The owner's text is tested by this explicit call. "ada" fails, as the empty text did, so
        // the count is still 0 and the single change expected below comes from the route.
        field.validateText();
        EXPECT_FALSE(field.isEditing) << entry.route << ": the owner's text is no edit of the user";
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->editableTextInterface(), nullptr);
        entry.set(*accessible);
        EXPECT_EQ(field.text(), QStringLiteral("ada@orvalent.example")) << entry.route;
        EXPECT_TRUE(field.isValidText) << entry.route;
        EXPECT_EQ(changes, 1) << entry.route;
    }
}

TEST(ValidationInputsTests, ATextViewKeepsWhatFitsItsMaximumLengthByEveryRoute)
{
    // One character outside the basic plane, which takes two UTF-16 code units in a QString.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char* name;
        QString before;
        std::function<void(DesktopValidationTextView&)> change;
        QString after;
    } cases[] = {
        {"typing at the bound", QStringLiteral("abcdefghij"), [](DesktopValidationTextView& view) { QTest::keyClicks(&view, QStringLiteral("k")); },
            QStringLiteral("abcdefghij")},
        {"a paste into nothing", QString(),
            [](DesktopValidationTextView& view) {
                QGuiApplication::clipboard()->setText(QStringLiteral("0123456789abc"));
                view.paste();
            },
            QStringLiteral("0123456789")},
        {"a paste keeps its start", QStringLiteral("abc"),
            [](DesktopValidationTextView& view) {
                QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
                view.paste();
            },
            QStringLiteral("abc0123456")},
        {"never half a surrogate pair", QStringLiteral("abcdefghi"),
            [&](DesktopValidationTextView& view) {
                // Nine units are taken and one is free, but the emoji needs two, so nothing is
                // inserted.
                QGuiApplication::clipboard()->setText(emoji);
                view.paste();
            },
            QStringLiteral("abcdefghi")},
        {"inserted through the accessibility interface, in the middle", QStringLiteral("abcdef"),
            [](DesktopValidationTextView& view) {
                // Six units are taken, so four of the five million fit. The text after the
                // insertion point is kept and the inserted text is what gets cut.
                QAccessible::queryAccessibleInterface(&view)->editableTextInterface()->insertText(3, QString(5000000, QLatin1Char('x')));
            },
            QStringLiteral("abcxxxxdef")},
        {"the whole text replaced through the accessibility interface", QStringLiteral("abc"),
            [](DesktopValidationTextView& view) {
                // The three replaced characters free their room, so ten new ones fit and not
                // seven.
                QAccessible::queryAccessibleInterface(&view)->editableTextInterface()->replaceText(0, 3, QString(300000, QLatin1Char('y')));
            },
            QString(10, QLatin1Char('y'))},
        {"the owner's text", QString(),
            [](DesktopValidationTextView& view) { view.replaceText(QStringLiteral("0123456789abc")); }, QStringLiteral("0123456789")},
    };
    for (const auto& entry : cases) {
        DesktopValidationTextView view;
        view.maximumLength = 10;
        view.replaceText(entry.before);
        view.moveCursor(QTextCursor::End);
        entry.change(view);
        EXPECT_EQ(view.text(), entry.after) << entry.name;
        // Also true where nothing at all was inserted, as when typing at the bound.
        EXPECT_TRUE(view.lastChangeWasCut()) << entry.name;
        // An insertion may leave the cursor elsewhere. Backspace needs a character before it to
        // make a change that fits and so clears the flag.
        view.moveCursor(QTextCursor::End);
        QTest::keyClick(&view, Qt::Key_Backspace);
        EXPECT_FALSE(view.lastChangeWasCut()) << entry.name << ", then a change that fits";
    }

    // What is kept ends with a whole character, however many code units it takes.
    const struct {
        const char* name;
        QString before;
        QString pasted;
        QString after;
    } characters[] = {
        {"an accent stays with its letter", QStringLiteral("abcdefghi"), QStringLiteral("e\u0301"), QStringLiteral("abcdefghi")},
        {"a flag is never half a flag", QStringLiteral("abcdefgh"), QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"), QStringLiteral("abcdefgh")},
        {"a skin tone stays with its hand", QStringLiteral("abcdefgh"), QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"),
            QStringLiteral("abcdefgh")},
        {"a family keeps no stray joiner", QStringLiteral("abc"),
            QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6"),
            QStringLiteral("abc")},
        {"the whole characters that fit are kept", QStringLiteral("abcdef"),
            QStringLiteral("e\u0301") + QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7") + QStringLiteral("x"), QStringLiteral("abcdefe\u0301")},
    };
    for (const auto& entry : characters) {
        DesktopValidationTextView view;
        view.maximumLength = 10;
        view.replaceText(entry.before);
        view.moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(entry.pasted);
        view.paste();
        EXPECT_EQ(view.text(), entry.after) << entry.name;
        EXPECT_TRUE(view.lastChangeWasCut()) << entry.name;
    }

    // A paste cut to the bound is one step of undo.
    DesktopValidationTextView view;
    view.maximumLength = 10;
    QTest::keyClicks(&view, QStringLiteral("abc"));
    QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
    view.paste();
    ASSERT_EQ(view.text(), QStringLiteral("abc0123456"));
    // A single undo removes all seven pasted characters and leaves the typed ones. Redo brings
    // back the cut text, not the full ten from the clipboard.
    view.undo();
    EXPECT_EQ(view.text(), QStringLiteral("abc"));
    view.redo();
    EXPECT_EQ(view.text(), QStringLiteral("abc0123456"));
}
