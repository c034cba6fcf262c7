/*
 * Checks that edits by the user, or through the accessibility interface, are told apart from
 * values the program shows. The fixture connects callbacks that append each commit or toggle to a
 * vector, and the tests compare these vectors with the exact edits expected. The show functions
 * change a control without adding an entry, and they leave a field alone while its typing is
 * uncommitted. Within a test the vectors keep growing, so the order of the steps matters. Typed
 * input also needs the right control to have the focus.
 */
#include "Corvane/controls/UserEdits.h"
#include "testing/WindowGrab.h"

#include <QtGui/QAccessible>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A form as a section has, in an active window so that typing has the focus:
// a field, a spin box and a check box whose reactions are counted, and a
// field to move the focus to.
class UserEditsTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("userEdits"));
        auto* layout = new QVBoxLayout(&window);
        // Adding a control to the layout makes it a child of the window, which then deletes it.
        for (QWidget* control : std::vector<QWidget*>{field, box, check, elsewhere})
            layout->addWidget(control);
        // A spin box stops at 99 by default, which would cut the 500 and 640 used later.
        box->setRange(0, 10000);
        // Each callback reads the control when it is called, so the vectors hold the value as it
        // stood at the commit.
        corvane::onEditCommitted(*field, window, [this] { fieldCommits.push_back(field->text()); });
        corvane::onEditCommitted(*box, window, [this] { boxCommits.push_back(box->value()); });
        corvane::onUserToggle(*check, window, [this] { toggles.push_back(check->isChecked()); });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static void focus(QWidget* control)
    {
        control->setFocus();
        // Focus can arrive late, so this waits for it. A failure here ends only this helper, and
        // the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
    }

    QWidget window;
    QLineEdit* field = new QLineEdit;
    QSpinBox* box = new QSpinBox;
    QCheckBox* check = new QCheckBox(QStringLiteral("Check"));
    QLineEdit* elsewhere = new QLineEdit;
    std::vector<QString> fieldCommits;
    std::vector<int> boxCommits;
    std::vector<bool> toggles;
};

TEST_F(UserEditsTest, TypedTextCommitsOnceItsEditEndsAndAnyOtherChangeAtOnceButNeverTheProgramsOwn)
{
    focus(field);
    QTest::keyClicks(field, QStringLiteral("42"));
    // No Return has been pressed, so the edit is still open: the 7 is held back and nothing has
    // been committed.
    corvane::showText(*field, QStringLiteral("7"));
    EXPECT_EQ(field->text(), QStringLiteral("42")) << "the model does not write over typing";
    EXPECT_TRUE(fieldCommits.empty());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(fieldCommits, std::vector<QString>{QStringLiteral("42")});
    corvane::showText(*field, QStringLiteral("7"));
    EXPECT_EQ(field->text(), QStringLiteral("7")) << "committed, the field shows the model again";

    QAccessibleInterface* fieldOnTheBus = QAccessible::queryAccessibleInterface(field);
    // Text set this way has no later key to end the edit, so it commits at once, even though the
    // field still has the focus.
    fieldOnTheBus->setText(QAccessible::Value, QStringLiteral("8"));
    EXPECT_EQ(fieldCommits, (std::vector<QString>{QStringLiteral("42"), QStringLiteral("8")})) << "set in the focused field";
    focus(elsewhere);
    // Inserting at position 1 of "8" gives "85".
    fieldOnTheBus->editableTextInterface()->insertText(1, QStringLiteral("5"));
    EXPECT_EQ(fieldCommits.back(), QStringLiteral("85")) << "inserted into a field without the focus";
    // The three entries are 42, 8 and 85. The 7 written by showText is not among them.
    EXPECT_EQ(fieldCommits.size(), 3u);

    focus(box);
    // The typed digits then replace the number already in the box instead of joining it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12"));
    EXPECT_TRUE(boxCommits.empty());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(boxCommits, std::vector<int>{12});
    // The arrow key raises 12 to 13 and commits without Return, unlike typed digits.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(boxCommits, (std::vector<int>{12, 13})) << "each step is an edit of its own";
    focus(elsewhere);
    // The box takes the 99, but the list checked below has no entry for it.
    corvane::showValue(*box, 99);
    EXPECT_EQ(box->value(), 99);
    QAccessibleInterface* boxOnTheBus = QAccessible::queryAccessibleInterface(box);
    boxOnTheBus->valueInterface()->setCurrentValue(500);
    // Replaces all three characters of "500" in one call, which must give the single commit 640
    // and no value in between.
    boxOnTheBus->editableTextInterface()->replaceText(0, 3, QStringLiteral("640"));
    EXPECT_EQ(boxCommits, (std::vector<int>{12, 13, 500, 640}));

    focus(check);
    QTest::keyClick(check, Qt::Key_Space);
    // Space has checked the box. Unchecking it from the program adds no entry, so the toggle that
    // follows checks it again, and both entries are true.
    corvane::showChecked(*check, false);
    QAccessible::queryAccessibleInterface(check)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(toggles, (std::vector<bool>{true, true})) << "a key and the bus's toggle, not the model's";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&window, QStringLiteral("committed")).isEmpty());
}

// A commit ends the field's own undo: Ctrl+Z there undoes the typing since
// and nothing before, in a field and in a spin box's editor alike.
TEST_F(UserEditsTest, ACommitEndsTheFieldsOwnUndo)
{
    // A spin box edits its text in an inner line edit, so keys go to the control while text and
    // undo are read from that editor.
    const struct {
        QWidget* control;
        QLineEdit* editor;
    } fields[] = {
        {field, field},
        {box, box->findChild<QLineEdit*>()},
    };
    for (const auto& typed : fields) {
        SCOPED_TRACE(typed.control->metaObject()->className());
        focus(typed.control);
        typed.editor->selectAll();
        QTest::keyClicks(typed.control, QStringLiteral("12"));
        QTest::keyClick(typed.control, Qt::Key_Return);
        // Puts the caret after the "12" wherever the commit left it, so the next key gives "123".
        QTest::keyClick(typed.control, Qt::Key_End);
        QTest::keyClicks(typed.control, QStringLiteral("3"));
        ASSERT_EQ(typed.editor->text(), QStringLiteral("123"));
        QTest::keyClick(typed.control, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(typed.editor->text(), QStringLiteral("12")) << "the typing since the commit is undone";
        // The undo has gone back to the committed "12", and the editor must offer no step to the
        // text before it.
        EXPECT_FALSE(typed.editor->isUndoAvailable()) << "the typing before it is the window's to undo";
    }
}

// A field made read-only shows the program's text whatever the bus sends it,
// and can still be selected and copied from.
TEST_F(UserEditsTest, AReadOnlyFieldKeepsTheProgramsTextAgainstTheBus)
{
    auto* location = new QLineEdit(QStringLiteral("~/Movies"));
    window.layout()->addWidget(location);
    corvane::makeReadOnly(*location);
    QAccessibleInterface* onTheBus = QAccessible::queryAccessibleInterface(location);
    // Both interfaces are dereferenced by the routes below, so the test stops here if either is
    // missing.
    ASSERT_TRUE(onTheBus && onTheBus->editableTextInterface());
    EXPECT_TRUE(onTheBus->state().readOnly);

    // Four ways to change the text through the accessibility interface: replace, insert, delete
    // and set. The lambdas run only when sent, so the replaced length is that of the text shown at
    // that moment.
    const struct {
        const char* route;
        std::function<void()> send;
    } routes[] = {
        {"replaceText", [&] { onTheBus->editableTextInterface()->replaceText(0, onTheBus->textInterface()->characterCount(), QStringLiteral("/tmp")); }},
        {"insertText", [&] { onTheBus->editableTextInterface()->insertText(0, QStringLiteral("/tmp")); }},
        {"deleteText", [&] { onTheBus->editableTextInterface()->deleteText(0, 2); }},
        {"setText", [&] { onTheBus->setText(QAccessible::Value, QStringLiteral("/tmp")); }},
    };
    // The second round shows that the program can still change a read-only field, and that the new
    // text is then kept as firmly as the first.
    for (const QString& shown : {QStringLiteral("~/Movies"), QStringLiteral("~/Pictures")}) {
        corvane::showText(*location, shown);
        for (const auto& route : routes) {
            route.send();
            EXPECT_EQ(location->text(), shown) << route.route;
        }
    }
    // Typing is tried last, with the focus on the field: the keys must change nothing, while
    // Ctrl+A still selects the whole text.
    focus(location);
    QTest::keyClicks(location, QStringLiteral("typed"));
    EXPECT_EQ(location->text(), QStringLiteral("~/Pictures"));
    QTest::keyClick(location, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(location->selectedText(), QStringLiteral("~/Pictures"));
}

} // namespace
