/*
 * Exercises the small view classes by rendering them into images or by sending them mouse input,
 * then looks at the pixels, the clicks, the window position or the menu that results. Tests that
 * depend on hit testing or screen positions first wait until their window is exposed. The picker
 * tests finish with the button released and menus hidden, since mouse state and open popups are
 * shared by the whole application.
 */
#include "Corvane/controls/BackgroundImageView.h"
#include "Corvane/controls/ColoredView.h"
#include "Corvane/controls/CustomDrawView.h"
#include "Corvane/controls/FlippedView.h"
#include "Corvane/controls/MenuPicker.h"
#include "Corvane/controls/NoDropImageView.h"
#include "Corvane/controls/NoHitView.h"
#include "Corvane/controls/PlaceholderTextView.h"
#include "Corvane/controls/ShareMenuPicker.h"
#include "Corvane/controls/ViewHelpers.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace corvane;

TEST(ColoredView, FillsItsBoundsWithRoundedCornersAndNothingWithoutAColour)
{
    QWidget parent;
    parent.resize(200, 200);
    auto* view = new ColoredView(&parent);
    view->setGeometry(50, 50, 100, 60);
    QImage image(view->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background and the children, so what lands in the
    // image is the view's own painting.
    view->render(&image, {}, {}, QWidget::RenderFlags());
    EXPECT_EQ(image.pixelColor(50, 30).alpha(), 0);

    view->setBackgroundColor(QColor(Qt::red));
    view->setCornerRadius(8);
    image.fill(Qt::transparent);
    view->render(&image, {}, {}, QWidget::RenderFlags());
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::red));
    // A radius of 8 touches just the first and last 8 rows at the left edge. Row 30 of 60 is
    // therefore filled right to the border, while the corner pixel stays clear.
    EXPECT_EQ(image.pixelColor(0, 30), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(CustomDrawView, DrawsThroughItsFunction)
{
    CustomDrawView view;
    view.resize(10, 10);
    int calls = 0;
    // The function is given the view being drawn, so it can take its bounds from there.
    view.drawBlock = [&](CustomDrawView& drawn, QPainter& painter) {
        ++calls;
        painter.fillRect(drawn.rect(), Qt::blue);
    };
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
}

TEST(NoHitView, AClickOnAnEmptyPartReachesTheWidgetBehindAndChildrenStillTakeTheirs)
{
    QWidget window;
    window.resize(200, 200);
    auto* behind = new QPushButton("behind", &window);
    behind->setGeometry(0, 0, 200, 200);
    auto* overlay = new NoHitView(&window);
    // The overlay covers the button behind it completely, so a click can reach that button only by
    // passing through.
    overlay->setGeometry(0, 0, 200, 200);
    auto* lower = new QPushButton("lower", overlay);
    lower->setGeometry(10, 10, 80, 40);
    auto* upper = new QPushButton("upper", overlay);
    // The two children overlap from x 50 to 89. The one created later lies on top there.
    upper->setGeometry(50, 10, 80, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy behindClicks(behind, &QPushButton::clicked), lowerClicks(lower, &QPushButton::clicked), upperClicks(upper, &QPushButton::clicked);
    // The clicks go to the window, so Qt's own hit testing picks the target. The point (100, 150)
    // misses both children, (70, 30) is in their overlap and (20, 30) is on the lower one alone.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 150));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(70, 30));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(behindClicks.count(), 1);
    EXPECT_EQ(upperClicks.count(), 1);
    EXPECT_EQ(lowerClicks.count(), 1);

    // With no child at all the whole view lets clicks through.
    delete lower;
    delete upper;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 30));
    // The point that hit the lower button a moment ago now falls through to the one behind.
    EXPECT_EQ(behindClicks.count(), 2);
}

TEST(PlaceholderTextView, ThePlainPlaceholderIsShownInThePlaceholderColour)
{
    PlaceholderTextView view;
    view.setPlaceholderString(QString("Describe the shot"));
    // A plain string is also available in its attributed form, so the getters must agree whichever
    // was set.
    ASSERT_TRUE(view.placeholderAttributedString());
    EXPECT_EQ(view.placeholderAttributedString()->string(), "Describe the shot");
    EXPECT_EQ(view.placeholderAttributedString()->attributesAt(0).foreground().color(),
        QGuiApplication::palette().color(QPalette::PlaceholderText));
    EXPECT_EQ(view.placeholderString(), QString("Describe the shot"));
    EXPECT_EQ(view.placeholderText(), "Describe the shot");
    // Clearing resets all three getters: the optional ones become nullopt and Qt's own text
    // becomes empty.
    view.setPlaceholderString(std::nullopt);
    EXPECT_EQ(view.placeholderAttributedString(), std::nullopt);
    EXPECT_EQ(view.placeholderString(), std::nullopt);
    EXPECT_TRUE(view.placeholderText().isEmpty());
}

TEST(ImageViews, RefuseDropsAndTheBackgroundOneMovesTheWindow)
{
    NoDropImageView plain;
    BackgroundImageView background;
    EXPECT_FALSE(plain.acceptDrops());
    EXPECT_FALSE(background.acceptDrops());
}

namespace {

// A background view that leaves its window where it is.
class FixedBackgroundImageView : public BackgroundImageView {
public:
    using BackgroundImageView::BackgroundImageView;
    bool mouseDownCanMoveWindow() const override { return false; }
};

} // namespace

TEST(ImageViews, DraggingTheBackgroundMovesTheWindowUnlessItMayNot)
{
    for (const bool moves : {true, false}) {
        SCOPED_TRACE(moves ? "moving background" : "fixed background");
        QWidget window;
        window.resize(200, 150);
        window.move(100, 100);
        BackgroundImageView* background = moves ? new BackgroundImageView(&window) : new FixedBackgroundImageView(&window);
        background->setGeometry(0, 0, 200, 150);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Read after the window is exposed, because the window system may place it elsewhere than
        // asked.
        const QPoint start = window.pos();
        QTest::mousePress(background, Qt::LeftButton, {}, QPoint(20, 20));
        // A move event names no button of its own; the held one goes in the buttons argument.
        // Without it the view would see a plain hover and no drag.
        QMouseEvent drag(QEvent::MouseMove, QPointF(50, 40), background->mapToGlobal(QPointF(50, 40)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(background, &drag);
        QTest::mouseRelease(background, Qt::LeftButton, {}, QPoint(50, 40));
        // From (20, 20) to (50, 40) is 30 across and 20 down, and the window should shift by just
        // that.
        EXPECT_EQ(window.pos(), moves ? start + QPoint(30, 20) : start);
    }
}

TEST(MenuPicker, OpensItsMenuOnMouseDownAndNothingWithoutOne)
{
    MenuPicker picker;
    picker.setText("Share");
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Without a menu a full click has to pass quietly.
    QTest::mousePress(&picker, Qt::LeftButton);
    QTest::mouseRelease(&picker, Qt::LeftButton);

    QMenu menu;
    menu.addAction("Copy");
    picker.setPopUpMenu(&menu);
    // Just the press is sent before the check, as the menu must not wait for the release.
    QTest::mousePress(&picker, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_LE(menu.geometry().top(), picker.mapToGlobal(QPoint(0, picker.height())).y());
    menu.hide();
    // A whole click, so that no later test's mouse carries a held button.
    QTest::mouseRelease(&picker, Qt::LeftButton);
}

TEST(ShareMenuPicker, ShowsItsServicesOnEachSideWithTheTopAtMaximumY)
{
    ShareMenuPicker picker;
    QWidget window;
    // Both views sit 250 pixels from the left and top edges, which leaves room for the menu on
    // each side.
    window.resize(600, 600);
    auto* plain = new QWidget(&window);
    plain->setGeometry(250, 250, 100, 60);
    auto* flipped = new FlippedView(&window);
    flipped->setGeometry(250, 250, 100, 60);
    QMenu services;
    services.addAction("Mail");
    services.addAction("Messages");
    picker.showAtTop(*plain);
    EXPECT_FALSE(services.isVisible()) << "no services menu yet";
    picker.setServicesMenu(&services);
    picker.showAtTop(*plain);
    // A menu is set by now, but the view has no visible window to be placed against.
    EXPECT_FALSE(services.isVisible()) << "nothing while the window is not shown";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    enum class Side { above, below, left, right };
    struct Case {
        QWidget* view;
        void (ShareMenuPicker::*show)(QWidget&);
        Side side;
    };
    // Top means the largest y in the view's own coordinates. In a plain view that edge is the
    // upper one on screen; in a flipped view y grows downwards, so showAtTop opens below and
    // showAtBottom above. Left and right do not depend on flipping.
    const Case cases[] = {
        {plain, &ShareMenuPicker::showAtTop, Side::above},    {plain, &ShareMenuPicker::showAtBottom, Side::below},
        {flipped, &ShareMenuPicker::showAtTop, Side::below},  {flipped, &ShareMenuPicker::showAtBottom, Side::above},
        {flipped, &ShareMenuPicker::showAtLeft, Side::left},  {plain, &ShareMenuPicker::showAtRight, Side::right},
    };
    for (const Case& test : cases) {
        (picker.*test.show)(*test.view);
        ASSERT_TRUE(services.isVisible());
        const QRect anchor(test.view->mapToGlobal(QPoint(0, 0)), test.view->size());
        const QRect menu = services.geometry();
        switch (test.side) {
        case Side::above:
            // The printed flag tells which of the two views failed, as both have the same
            // geometry.
            EXPECT_LE(menu.bottom(), anchor.top()) << isFlipped(*test.view);
            break;
        case Side::below:
            EXPECT_GE(menu.top(), anchor.bottom()) << isFlipped(*test.view);
            break;
        case Side::left:
            EXPECT_LE(menu.right(), anchor.left());
            break;
        case Side::right:
            EXPECT_GE(menu.left(), anchor.right());
            break;
        }
        // Otherwise the menu would still be visible in the next case and its visibility check
        // would prove nothing.
        services.hide();
    }
}

TEST(ShareMenuPicker, SendsItsActionWhenTheMouseGoesDown)
{
    ShareMenuPicker picker;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy clicks(&picker, &QPushButton::clicked);
    QTest::mousePress(&picker, Qt::LeftButton);
    // The click is sent on the press, and the release that follows must not send a second one.
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseRelease(&picker, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}
