/*
 * Checks a pair of arrow buttons that change the number shown in another control. A step rounds
 * the control's number to the set places, adds or subtracts the increment, keeps the result within
 * the control's range and writes it back, from where it reaches a bound model or the control's
 * action. Control, places and increment are plain fields to be set before stepping; without an
 * enabled control a step does nothing.
 */
#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/IncrementStepper.h"
#include "Corvane/controls/ValueBinding.h"

#include <QtTest/QTest>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <vector>

using corvane::IncrementStepper;

namespace {

// The binding finds value by its property name. Writing through the property emits valueChanged,
// but assigning the field directly does not, so the test sets it before binding.
class Level : public QObject {
    Q_OBJECT
    Q_PROPERTY(double value MEMBER value NOTIFY valueChanged)

public:
    double value = 0;

Q_SIGNALS:
    void valueChanged();
};

// Keeps the text its control showed each time the control's action reached it.
class ActionRecorder : public QObject {
    Q_OBJECT

public:
    std::vector<double> seen;

public Q_SLOTS:
    // Called by name with the control as sender, which has to be a QLineEdit. The text is read at
    // the moment of the call, so the list shows what had been written by then.
    void valueEdited(QObject* sender) { seen.push_back(qobject_cast<QLineEdit*>(sender)->text().toDouble()); }
};

} // namespace

TEST(IncrementStepper, StepsRoundToItsPlacesBeforeAddingTheIncrement)
{
    struct Case {
        const char* shown;
        int places;
        double increment;
        bool up;
        double expected;
    };
    // 1.234 becomes 1.23 at two places and then 1.33 or 1.13. Halves round away from zero: 2.5
    // becomes 3 and then 4, and -2.5 becomes -3 and then -4. Rounding halves to even would give 3
    // and -3.
    const Case cases[] = {
        {"1.234", 2, 0.1, true, 1.33},
        {"1.234", 2, 0.1, false, 1.13},
        {"2.5", 0, 1, true, 4},
        {"-2.5", 0, 1, false, -4},
    };
    for (const Case& c : cases) {
        QLineEdit field(c.shown);
        IncrementStepper stepper;
        stepper.control = &field;
        stepper.places = c.places;
        stepper.incrementValue = c.increment;
        c.up ? stepper.stepUp() : stepper.stepDown();
        // Sums such as 1.23 + 0.1 are not exact in binary, hence the small tolerance.
        EXPECT_NEAR(field.text().toDouble(), c.expected, 1e-12) << c.shown << (c.up ? " up" : " down");
    }
}

TEST(IncrementStepper, TheControlsNumberRangeClampsTheStep)
{
    QDoubleSpinBox box;
    box.setRange(0, 1);
    // The increment is left at its default. Starting 0.05 from either end, a step must stop
    // exactly on the bound.
    box.setValue(0.95);
    IncrementStepper stepper;
    stepper.control = &box;
    stepper.stepUp();
    EXPECT_DOUBLE_EQ(box.value(), 1);
    box.setValue(0.05);
    stepper.stepDown();
    EXPECT_DOUBLE_EQ(box.value(), 0);
}

TEST(IncrementStepper, AMissingOrDisabledControlIgnoresTheClick)
{
    IncrementStepper stepper;
    // No control is set yet, so this step has to return without touching one.
    stepper.stepUp();
    QLineEdit field("1.5");
    field.setEnabled(false);
    stepper.control = &field;
    stepper.stepUp();
    EXPECT_EQ(field.text(), "1.5");
}

TEST(IncrementStepper, ClickingTheArrowsWritesTheBoundModelAndHoldingRepeats)
{
    Level model;
    model.value = 1;
    QLineEdit field;
    // The field starts empty, and a step begins from the number it shows, so the binding has to
    // put the model's 1 there first. One click up then gives 1.5, and two down give 0.5.
    corvane::ValueBinding::bind(field, model, "value");
    IncrementStepper stepper;
    stepper.control = &field;
    stepper.incrementValue = 0.5;
    stepper.show();

    QTest::mouseClick(stepper.upButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(model.value, 1.5);
    EXPECT_EQ(field.text(), "1.5");
    QTest::mouseClick(stepper.downButton(), Qt::LeftButton);
    QTest::mouseClick(stepper.downButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(model.value, 0.5);
    // Holding is not timed here: with auto-repeat on, a Qt button sends further clicks by itself
    // while it is pressed.
    EXPECT_TRUE(stepper.upButton()->autoRepeat());
    EXPECT_TRUE(stepper.downButton()->autoRepeat());
}

TEST(IncrementStepper, EachStepSendsTheControlsActionAfterTheValueIsWritten)
{
    QLineEdit field("2");
    ActionRecorder recorder;
    corvane::setTarget(field, &recorder, "valueEdited");
    IncrementStepper stepper;
    stepper.control = &field;
    stepper.incrementValue = 0.5;
    stepper.stepUp();
    stepper.stepDown();
    stepper.stepDown();
    // From 2 the steps give 2.5, 2 and 1.5. If the action were sent before the value was written,
    // the recorder would have seen 2, 2.5 and 2.
    EXPECT_EQ(recorder.seen, (std::vector<double>{2.5, 2, 1.5}));

    // A disabled control takes no step and sends nothing.
    field.setEnabled(false);
    stepper.stepUp();
    EXPECT_EQ(recorder.seen.size(), 3u);
}

#include "IncrementStepperTests.moc"
