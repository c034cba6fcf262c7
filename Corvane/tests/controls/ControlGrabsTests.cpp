/*
 * Shows the controls in real windows, drives them with mouse events and saves pictures of the
 * result. Each test builds its window, waits until it is exposed, brings the control into the
 * wanted state and then grabs it, since a grab before that would miss the state. Expectations on
 * values, geometry or pixels stand beside the grabs, so a test can fail on behaviour as well as on
 * an empty result from saving. The two functions at the top supply the icon and colours for the
 * tinted buttons.
 */
#include "Corvane/controls/IncrementStepper.h"
#include "Corvane/controls/PopoverController.h"
#include "Corvane/controls/StringsAlert.h"
#include "Corvane/controls/TintedButton.h"
#include "Corvane/controls/AlertHelpers.h"
#include "testing/WindowGrab.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Draws a black disc 12 pixels wide, leaving a transparent margin of 2 pixels on each side of the
// 16 pixel square.
QIcon dotIcon()
{
    QPixmap dot(16, 16);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(dot);
}

// Gives the normal, hover, pressed and disabled states their own background gradients, so that a
// state which is not applied shows up in the grab. The pressed stops must stay darker than the
// normal ones, because the test compares the two.
TintedButtonLook exportLook()
{
    TintedButtonLook look;
    look.imageTintColor = QColor(240, 240, 240);
    look.imagePressedColor = QColor(255, 214, 102);
    look.textTintColor = QColor(240, 240, 240);
    look.textHoverColor = QColor(255, 255, 255);
    look.textPressedColor = QColor(255, 214, 102);
    look.textDisabledColor = QColor(150, 150, 150);
    look.imageDisabledColor = QColor(150, 150, 150);
    look.backgroundTintGradient = QGradientStops{{0, QColor(41, 98, 255)}, {1, QColor(18, 52, 160)}};
    look.backgroundHoverGradient = QGradientStops{{0, QColor(72, 126, 255)}, {1, QColor(36, 78, 200)}};
    look.backgroundPressedGradient = QGradientStops{{0, QColor(12, 40, 130)}, {1, QColor(30, 70, 190)}};
    look.backgroundDisabledGradient = QGradientStops{{0, QColor(70, 70, 70)}, {1, QColor(55, 55, 55)}};
    look.backgroundGradientAngle = 90;
    look.backgroundRadius = 6;
    return look;
}

} // namespace

TEST(ControlGrabs, TintedButtonInEachState)
{
    QWidget window;
    window.setObjectName("TintedButton");
    auto* row = new QHBoxLayout(&window);
    const char* titles[] = {"Normal", "Hover", "Pressed", "Disabled", "Plain"};
    // The buttons keep the order of the titles, so index 1 is the hovered one, 2 the pressed one
    // and 3 the disabled one.
    std::vector<TintedButton*> buttons;
    for (const char* title : titles) {
        auto* button = new TintedButton(title, &window);
        button->setIcon(dotIcon());
        // The last button keeps its default look, for comparison with the styled ones.
        if (QString(title) != "Plain")
            button->setLook(exportLook());
        button->setExpandedSize(QSizeF(16, 8));
        row->addWidget(button);
        buttons.push_back(button);
    }
    buttons[3]->setEnabled(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The enter event is sent directly, so the hover state does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(buttons[1], &enter);
    // The button is held down until the end of the test, because releasing it earlier would lose
    // the pressed state before the grabs.
    QTest::mousePress(buttons[2], Qt::LeftButton);
    ASSERT_TRUE(buttons[1]->tintedButtonCell().isHover);
    ASSERT_TRUE(buttons[2]->tintedButtonCell().isPressed);

    // The look of each state reaches the screen: the pressed background is darker than the normal one.
    const QImage normal = buttons[0]->grab().toImage();
    const QImage pressed = buttons[2]->grab().toImage();
    const QPoint inside(5, normal.height() / 2);
    // Half way between their stops the normal colour is about (30, 75, 208) and the pressed one
    // (21, 55, 160), which makes grey values of about 80 and 60.
    EXPECT_GT(qGray(normal.pixel(inside)), qGray(pressed.pixel(inside)));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&window, "states").isEmpty());
    QTest::mouseRelease(buttons[2], Qt::LeftButton);
}

TEST(ControlGrabs, IncrementStepperBesideItsField)
{
    QWidget window;
    window.setObjectName("IncrementStepper");
    auto* form = new QFormLayout(&window);
    auto* field = new QDoubleSpinBox(&window);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setRange(0, 10);
    field->setDecimals(2);
    field->setValue(1.23);
    auto* stepper = new IncrementStepper(&window);
    // The stepper changes the field it is given here, so this must be set before the click.
    stepper->control = field;
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(stepper);
    form->addRow("Exposure", row);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(stepper->upButton(), Qt::LeftButton);
    // One click on the upper button adds 0.1 to 1.23.
    EXPECT_DOUBLE_EQ(field->value(), 1.33);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&window, "stepper").isEmpty());
}

TEST(ControlGrabs, PopoverBelowItsAnchor)
{
    QWidget window;
    window.resize(320, 200);
    auto* anchor = new QPushButton("Details", &window);
    anchor->setGeometry(110, 40, 100, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    PopoverController controller;
    auto* text = new QLabel("480 frames\n24 fps, 20 s", controller.view());
    auto* layout = new QHBoxLayout(controller.view());
    layout->addWidget(text);
    controller.showPopoverAtBottom(*anchor);
    QFrame* frame = controller.popover().frame();
    frame->setObjectName("PopoverController");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // The popover may start exactly at the anchor's lower edge or below it, and subtracting 1 is
    // what lets the equal case pass. In window coordinates that edge is at 40 + 30 = 70, and it is
    // mapped to the screen because the frame is a window of its own.
    EXPECT_GT(frame->geometry().top(), anchor->mapToGlobal(QPoint(0, anchor->height())).y() - 1);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(frame, "popover").isEmpty());
    controller.closePopover();
}

TEST(ControlGrabs, StringsAlertWithItsList)
{
    QWidget window;
    window.setWindowTitle("Import");
    window.resize(520, 360);
    window.show();
    StringsAlert alert;
    alert.alert.messageText = "Some frames could not be imported.";
    alert.alert.informativeText = "These files are not images this application reads:";
    alert.setStrings(QStringList{"notes.txt", "IMG_2041.xmp", "thumbs.db", "IMG_2042.xmp", "readme.md"});
    corvane::safeBeginSheetModal(alert.alert, &window);
    // The message box is found as a child of the window it was opened on.
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_TRUE(alert.tableView().isVisible());
    box->setObjectName("StringsAlert");
    EXPECT_FALSE(vellora_testing::saveWindowGrab(box, "list").isEmpty());
    // Answering the box ends the sheet before the alert and the window are destroyed at the end of
    // the test.
    box->buttons().front()->click();
}
