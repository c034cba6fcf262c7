/*
 * Checks the social button's shape and colours and the click region that calls a slot on a press.
 * Shape and colour are asked of static functions of SocialNetworkButtonCell, so they are tested
 * without painting. The last test puts the controls in one window, sends mouse events to the
 * region and saves a picture of the window in its normal and its disabled state.
 */
#include "Quillory/windows/DesktopClickRegionControl.h"
#include "Quillory/windows/DesktopSocialNetworkButton.h"
#include "Quillory/windows/SocialNetworkButtonCell.h"
#include "Quillory/windows/SocialSeparatorView.h"
#include "testing/WindowGrab.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

using namespace quillory;

namespace {

// Counts the presses that reach it.
class PressCounter : public QObject {
    Q_OBJECT

public:
    int presses = 0;

public Q_SLOTS:
    void pressed() { ++presses; }
};

} // namespace

TEST(SocialControlsTests, BezelIsACircleOrACapsule)
{
    // The bezel is the frame inset by 2 on each side and the radius is half its height: a 100 by
    // 30 frame gives 96 by 26 and a radius of 13, a capsule. The 30 by 30 frame gives a circle
    // with the same radius.
    const struct {
        QRectF frame;
        QRectF bezel;
        qreal radius;
    } cases[] = {
        {{0, 0, 30, 30}, {2, 2, 26, 26}, 13},
        {{0, 0, 100, 30}, {2, 2, 96, 26}, 13},
    };
    for (const auto& sample : cases) {
        EXPECT_EQ(SocialNetworkButtonCell::bezelRect(sample.frame), sample.bezel);
        EXPECT_EQ(SocialNetworkButtonCell::bezelRadius(sample.bezel), sample.radius);
    }
}

TEST(SocialControlsTests, ColoursFollowTheStateAndDefaultToBlackAndWhite)
{
    QLabel other;
    EXPECT_EQ(SocialNetworkButtonCell::buttonColor(&other), QColor(Qt::black));
    EXPECT_EQ(SocialNetworkButtonCell::buttonTintColor(&other), QColor(Qt::white));

    QWidget window;
    auto* button = new DesktopSocialNetworkButton(&window);
    EXPECT_EQ(SocialNetworkButtonCell::buttonColor(button), QColor(Qt::black));
    // Three different colours, so that each expectation below can tell which state was chosen.
    button->disabledButtonColor = QColor(Qt::gray);
    button->enabledButtonColor = QColor(Qt::blue);
    button->pressedButtonColor = QColor(Qt::darkBlue);
    EXPECT_EQ(SocialNetworkButtonCell::buttonColor(button), QColor(Qt::gray)) << "not in the active window";
    window.show();
    QApplication::setActiveWindow(&window);
    // The expectations that follow depend on the active window, so the test stops here if
    // activation did not take effect.
    ASSERT_TRUE(window.isActiveWindow());
    EXPECT_EQ(SocialNetworkButtonCell::buttonColor(button), QColor(Qt::blue));
    button->setDown(true);
    EXPECT_EQ(SocialNetworkButtonCell::buttonColor(button), QColor(Qt::darkBlue));
    button->setEnabled(false);
    EXPECT_EQ(SocialNetworkButtonCell::buttonColor(button), QColor(Qt::gray));
}

TEST(SocialControlsTests, ClickRegionActsOnPressUnlessDisabled)
{
    QWidget window;
    window.setObjectName(QStringLiteral("KitSocialControls"));
    auto* layout = new QHBoxLayout(&window);
    auto* twitter = new DesktopSocialNetworkButton;
    twitter->setText(QStringLiteral("Follow us"));
    twitter->setIcon(QIcon(QStringLiteral(":/Quillory/CompanyIcon.png")));
    twitter->setFixedSize(120, 30);
    auto* round = new DesktopSocialNetworkButton;
    round->setIcon(QIcon(QStringLiteral(":/Quillory/CompanyIcon.png")));
    round->setFixedSize(30, 30);
    auto* separator = new SocialSeparatorView;
    separator->setFixedSize(1, 24);
    auto* region = new DesktopClickRegionControl;
    region->setFixedSize(60, 30);
    layout->addWidget(twitter);
    layout->addWidget(separator);
    layout->addWidget(round);
    layout->addWidget(region);
    vellora_testing::saveWindowGrab(&window, QStringLiteral("normal"));

    PressCounter counter;
    // The slot is given as text, so it has to be declared under Q_SLOTS in a Q_OBJECT class to be
    // found by name.
    region->action = QByteArrayLiteral("pressed");
    region->target = &counter;
    QTest::mousePress(region, Qt::LeftButton);
    EXPECT_EQ(counter.presses, 1) << "on the press, before any release";
    // The point lies far outside the 60 by 30 region: neither the release nor its position adds a
    // second call.
    QTest::mouseRelease(region, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(counter.presses, 1);
    region->setEnabled(false);
    twitter->setEnabled(false);
    QTest::mouseClick(region, Qt::LeftButton);
    EXPECT_EQ(counter.presses, 1) << "a disabled region ignores presses";
    vellora_testing::saveWindowGrab(&window, QStringLiteral("disabled"));
}

#include "SocialControlsTests.moc"
