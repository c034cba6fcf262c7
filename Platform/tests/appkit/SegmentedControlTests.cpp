/*
 * Checks that a segmented control keeps exactly one segment chosen, whether a mouse click or a
 * screen reader's toggle comes in, and that it reports each choice once. Every row of the table
 * starts with a fresh control of three segments with the first chosen, acts on one segment's
 * button, and then compares the selection and the recorded signals.
 */
#include "Platform/appkit/SegmentedControl.h"

#include <QtGui/QAccessible>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using platform::SegmentedControl;

namespace {

// Relies on the buttons being found in segment order; at() asserts in debug builds when the index
// is out of range.
QToolButton* segmentButton(SegmentedControl& control, int segment)
{
    return control.findChildren<QToolButton*>().at(segment);
}

// What a screen reader does with a segment: the button's own toggle action.
void toggleThroughAccessibility(QToolButton* button)
{
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
}

TEST(SegmentedControl, ClicksAndScreenReaderTogglesChooseOneSegmentOnce)
{
    // The last two rows differ in the signal alone: a click on the chosen segment is reported
    // again as 0, while a toggle of it reports nothing. In neither case may the segment become
    // unselected.
    const struct {
        const char* what;
        int segment;
        bool throughAccessibility;
        int selected;
        QList<int> clicked;
    } cases[] = {
        {"a click on another segment", 2, false, 2, {2}},
        {"a toggle of another segment", 1, true, 1, {1}},
        {"a toggle of the chosen segment", 0, true, 0, {}},
        {"a click on the chosen segment", 0, false, 0, {0}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        SegmentedControl control;
        control.setSegmentCount(3);
        control.setSelectedSegment(0);
        control.show();
        QSignalSpy clicks(&control, &SegmentedControl::segmentClicked);
        QToolButton* button = segmentButton(control, example.segment);
        if (example.throughAccessibility)
            toggleThroughAccessibility(button);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(control.selectedSegment(), example.selected);
        for (int segment = 0; segment < 3; ++segment)
            EXPECT_EQ(control.isSelected(segment), segment == example.selected) << segment;
        QList<int> clicked;
        // The segments are gathered in order, so a signal sent twice for one action would give {2,
        // 2} instead of {2}.
        for (const auto& arguments : clicks)
            clicked << arguments.at(0).toInt();
        EXPECT_EQ(clicked, example.clicked);
    }
}

} // namespace
