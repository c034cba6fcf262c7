#include "Corvane/foundation/text/StringMatching.h"
#include "Quillory/windows/DesktopValidationBoxView.h"
#include "Quillory/windows/DesktopValidationTextField.h"
#include "Quillory/windows/DesktopValidationTextView.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

using namespace quillory;

TEST(ValidationInputsTests, FieldTurnsRedOnlyWhenTheEditEnds)
{
    DesktopValidationTextField field;
    int changes = 0;
    field.textValidationBlock = corvane::isValidEmail;
    field.isValidTextDidChangeBlock = [&] { ++changes; };
    EXPECT_TRUE(field.isValidField) << "an untouched empty field is grey";

    QTest::keyClicks(&field, QStringLiteral("ada@orvalent"));
    EXPECT_TRUE(field.isEditing);
    EXPECT_TRUE(field.isValidField) << "grey while typing";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.isValidField) << "red once the edit ends";
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(changes, 0);

    field.textValidationBlock = [](const QString&) { return true; };
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.isValidField) << "ending an edit does not test again";
    field.textValidationBlock = corvane::isValidEmail;

    QTest::keyClicks(&field, QStringLiteral(".example"));
    EXPECT_TRUE(field.isValidField) << "back at once";
    EXPECT_EQ(changes, 1);
    QTest::keyClicks(&field, QStringLiteral("xyz"));
    EXPECT_EQ(changes, 1) << "once per change of the result, not per key";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(field.isValidField);
    EXPECT_NE(field.palette().color(QPalette::Text), QColor(Qt::red));
}

TEST(ValidationInputsTests, FieldWithoutTestFailsEveryText)
{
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
    DesktopValidationTextView view(&box);
    view.validationBoxView = &box;
    view.textValidationBlock = corvane::isValidMessage;
    EXPECT_EQ(box.radius, 0) << "nobody set it";
    view.textDidBeginEditing();
    view.textDidEndEditing();
    EXPECT_FALSE(box.isValidField) << "an empty message is faulty once the edit ends";
    EXPECT_EQ(view.font().pixelSize(), 13);

    QTest::keyClicks(&view, QStringLiteral("Hi"));
    EXPECT_TRUE(view.isValidText);
    EXPECT_TRUE(box.isValidField);
    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::End);
    EXPECT_NE(cursor.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(view.font().pixelSize(), 13);
}
