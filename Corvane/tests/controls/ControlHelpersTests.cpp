/*
 * Checks the small helpers around controls: toggling states, slider fractions, reading and writing
 * values, bindings, actions and control sizes. Three local classes play the other side: a model
 * with a notifying property, a widget that logs actions, and a document that reports whether it is
 * busy. The binding tests write through the control and look at the model, while the action tests
 * trigger a control and look at the log. Two of the classes use Q_OBJECT in a source file, so the
 * generated moc file has to be included after their definitions.
 */
#include "Corvane/controls/ButtonHelpers.h"
#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/FontHelpers.h"
#include "Corvane/controls/ProcessingDocument.h"
#include "Corvane/controls/SliderFractions.h"
#include "Corvane/controls/StateValue.h"
#include "Corvane/controls/ValueBinding.h"
#include "Platform/appkit/ResponderChain.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

#include <memory>

using corvane::StateValue;

namespace {

// A model object with one announced number, as the panels bind to.
class Exposure : public QObject {
    Q_OBJECT
    Q_PROPERTY(double amount READ amount WRITE setAmount NOTIFY amountChanged)

public:
    double amount() const { return value; }
    void setAmount(double amount)
    {
        // An unchanged value announces nothing, so a control that writes back the number it has
        // just received does not start another round.
        if (amount == value)
            return;
        value = amount;
        Q_EMIT amountChanged();
    }

Q_SIGNALS:
    void amountChanged();

private:
    double value = 0;
};

// A panel that records the actions it receives.
class ActionLog : public QWidget {
    Q_OBJECT

public:
    int count = 0;
    QObject* lastSender = nullptr;

public Q_SLOTS:
    // Keeps the sender as well as the count, so a test can tell which control triggered the
    // action.
    void apply(QObject* sender)
    {
        ++count;
        lastSender = sender;
    }
};

class Document : public QObject, public corvane::ProcessingDocument {
public:
    explicit Document(bool busy) : processing(busy) {}
    bool isProcessing() const override { return processing; }

private:
    bool processing;
};

} // namespace

TEST(StateValue, ToggleTurnsOffIntoOnAndEverythingElseIntoOff)
{
    struct Case {
        StateValue from;
        StateValue to;
    };
    // A mixed state turns off and not on, so going from mixed to on takes two toggles.
    for (const Case& c : {Case{StateValue::off, StateValue::on}, Case{StateValue::on, StateValue::off}, Case{StateValue::mixed, StateValue::off}}) {
        EXPECT_EQ(corvane::toggled(c.from), c.to);
        StateValue state = c.from;
        // toggle changes its argument and returns the new state, while toggled above only returns
        // it.
        EXPECT_EQ(corvane::toggle(state), c.to);
        EXPECT_EQ(state, c.to);
    }
}

TEST(SliderFractions, RelativeAndNaturalPositionsUnclampedAndZeroForAnEmptyRange)
{
    // The relative position is measured from the middle of the range: 2.5 is 2.5 below the middle
    // 5, and half the range is 5, which gives -0.5. The natural position is measured from the
    // lower end, 2.5 / 10 = 0.25.
    EXPECT_DOUBLE_EQ(corvane::relativePercentValue(0, 10, 2.5), -0.5);
    EXPECT_DOUBLE_EQ(corvane::naturalPercentValue(0, 10, 2.5), 0.25);
    // Values outside the range are not clamped: (15 - 5) / 5 = 2.
    EXPECT_DOUBLE_EQ(corvane::relativePercentValue(0, 10, 15), 2);
    // An empty range has no width to divide by, so the result is 0 whatever the value is.
    EXPECT_DOUBLE_EQ(corvane::relativePercentValue(3, 3, 3), 0);
    EXPECT_DOUBLE_EQ(corvane::naturalPercentValue(3, 3, 7), 0);

    QSlider slider;
    slider.setRange(-100, 100);
    slider.setValue(50);
    // From -100 to 100 the middle is 0, so 50 is 50 / 100 = 0.5 relative and 150 / 200 = 0.75
    // natural.
    EXPECT_DOUBLE_EQ(corvane::relativePercentValue(slider), 0.5);
    EXPECT_DOUBLE_EQ(corvane::naturalPercentValue(slider), 0.75);
}

TEST(ProcessingDocument, OnlyAdoptingDocumentsThatAreProcessingCount)
{
    Document busy(true), idle(false);
    QObject plain;
    // The idle document does not count, and neither does the plain object, which lacks the
    // interface.
    EXPECT_EQ(corvane::ProcessingDocument::processingDocumentsCount({&busy, &idle, &plain}), 1);
    EXPECT_EQ(corvane::ProcessingDocument::processingDocumentsCount({}), 0);
}

TEST(ControlHelpers, ValuesReadAndWriteThroughEachKindOfControl)
{
    QLineEdit field;
    // One call both writes the value and changes whether the control is enabled.
    corvane::disableWith(field, 2.5);
    EXPECT_EQ(field.text(), "2.5");
    EXPECT_FALSE(field.isEnabled());
    corvane::enableWith(field, std::int64_t(42));
    EXPECT_DOUBLE_EQ(corvane::float64Value(field), 42);
    EXPECT_TRUE(field.isEnabled());

    QDoubleSpinBox box;
    corvane::enableWith(box, 1.5f);
    EXPECT_DOUBLE_EQ(box.value(), 1.5);
    corvane::setStringValue(box, "3");
    EXPECT_DOUBLE_EQ(box.value(), 3);
    corvane::reloadObjectValue(box);
    EXPECT_DOUBLE_EQ(box.value(), 3);
}

TEST(ControlHelpers, ABindingWriteLandsOnTheBoundObjectAndTheControlFollows)
{
    Exposure model;
    model.setAmount(0.5);
    QLineEdit field;
    corvane::ValueBinding::bind(field, model, "amount");
    EXPECT_EQ(field.text(), "0.5");

    corvane::setDoubleBindingValue(field, 0.75);
    EXPECT_DOUBLE_EQ(model.amount(), 0.75);
    EXPECT_EQ(field.text(), "0.75");

    corvane::setNumberBindingValue(field, QVariant(1.25));
    EXPECT_DOUBLE_EQ(model.amount(), 1.25);

    corvane::ValueBinding::unbind(field);
    // With the binding removed, the same call writes into the field itself and the model keeps
    // 1.25.
    corvane::setDoubleBindingValue(field, 2);
    EXPECT_DOUBLE_EQ(model.amount(), 1.25);
    EXPECT_EQ(field.text(), "2");

    // A binding whose object is gone writes nowhere, not into the control.
    auto gone = std::make_unique<Exposure>();
    corvane::ValueBinding::bind(field, *gone, "amount");
    // The model is destroyed while the field is still bound to it.
    gone.reset();
    corvane::setStringBindingValue(field, "9");
    EXPECT_NE(field.text(), "9");
}

TEST(ControlHelpers, PerformActionSendsToTheTargetOrAlongTheResponderChainAndNothingWithoutAnAction)
{
    ActionLog log;
    QLineEdit field;
    corvane::performAction(field);
    EXPECT_EQ(log.count, 0);

    corvane::setTarget(field, &log, "apply");
    corvane::performAction(field);
    EXPECT_EQ(log.count, 1);
    EXPECT_EQ(log.lastSender, &field);

    // Without a target the action goes along the responder chain.
    ActionLog delegate;
    platform::ResponderChain::setApplicationDelegate(&delegate);
    // The plain widget in between has no apply slot, so the action has to pass it to reach the
    // delegate. Both new widgets belong to the delegate through their parents and are deleted with
    // it.
    auto* child = new QLineEdit(new QWidget(&delegate));
    corvane::setTarget(*child, nullptr, "apply");
    corvane::performAction(*child);
    // The delegate is a local object, so it must be unregistered before it is destroyed, or later
    // tests would find a dangling pointer.
    platform::ResponderChain::setApplicationDelegate(nullptr);
    EXPECT_EQ(delegate.count, 1);
    EXPECT_EQ(delegate.lastSender, child);
    EXPECT_EQ(log.count, 1);
}

TEST(ButtonHelpers, StatesEnableAndIdentity)
{
    QCheckBox box;
    corvane::disableWithValue(box, StateValue::mixed);
    EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(corvane::state(box), StateValue::mixed);
    EXPECT_FALSE(box.isEnabled());
    corvane::enableWithBool(box, true);
    EXPECT_EQ(corvane::state(box), StateValue::on);
    EXPECT_TRUE(box.isEnabled());

    QPushButton button("Same"), lookalike("Same");
    // Both buttons carry the same title, which shows that the comparison is by object and not by
    // text.
    corvane::setOnIf(button, &lookalike);
    EXPECT_EQ(corvane::state(button), StateValue::off);
    corvane::setOnIf(button, static_cast<const QObject*>(&button));
    EXPECT_EQ(corvane::state(button), StateValue::on);
}

#include "ControlHelpersTests.moc"

TEST(ControlHelpers, TheLargestControlSizeSetsTheLargeSizeAndItsFont)
{
    QPushButton button("Export");
    EXPECT_EQ(corvane::controlSize(button), corvane::ControlSize::regular);
    corvane::setControlSize(button, corvane::ControlSize::mini);
    EXPECT_DOUBLE_EQ(button.font().pointSizeF(), corvane::systemFontSize(corvane::ControlSize::mini));
    // The mini size hint is taken now because the next call changes the font and with it the hint.
    const QSize miniHint = button.sizeHint();
    corvane::setLargestControlSize(button);
    EXPECT_EQ(corvane::controlSize(button), corvane::ControlSize::large);
    EXPECT_DOUBLE_EQ(button.font().pointSizeF(), corvane::systemFontSize(corvane::ControlSize::large));
    EXPECT_GT(button.sizeHint().height(), miniHint.height());
}
