/*
 * Exercises the view, window, animation and view controller helpers on real Qt widgets, comparing
 * the geometry, opacity, focus, visibility or ownership they leave behind with fixed values. Tests
 * that depend on a mapped or active window show it and wait for that first, since layout, focus
 * and painting settle only then. Effects that finish later are awaited by running the event loop
 * until a condition holds, while those promised at once are checked with no loop turn in between.
 * The frame calculations further down also run on made-up screen areas, so that their results
 * don't depend on the machine's own screen.
 */
#include "Corvane/controls/AnimationContext.h"
#include "Corvane/controls/Animator.h"
#include "Corvane/controls/CenteredClipView.h"
#include "Corvane/controls/FadingPictureView.h"
#include "Corvane/controls/FlippedClipView.h"
#include "Corvane/controls/FlippedView.h"
#include "Corvane/controls/ViewController.h"
#include "Corvane/controls/ViewHelpers.h"
#include "Corvane/controls/WindowHelpers.h"
#include "Corvane/graphics/Layer.h"
#include "Platform/appkit/ResponderChain.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/appkit/WindowController.h"
#include "testing/EventLoop.h"
#include "testing/PaintCounter.h"
#include "testing/WindowGrab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane;

// Both helpers place a view inside its parent, so for a view without one they must return without
// touching its geometry or giving it a parent.
TEST(ViewHelpers, FillingWithoutAParentChangesNothing)
{
    QWidget orphan;
    orphan.setGeometry(5, 6, 70, 80);
    fillSuperviewWithContraints(orphan);
    centerSuperviewWithContraints(orphan);
    EXPECT_EQ(orphan.geometry(), QRect(5, 6, 70, 80));
    EXPECT_EQ(orphan.parentWidget(), nullptr);
}

TEST(ViewHelpers, FilledAndCentredSubviewsFollowTheirParent)
{
    QWidget container;
    container.resize(300, 200);
    // Declared after the container so that they are destroyed before it. A parent that went first
    // would delete any view still inside it, and these live on the stack.
    QLabel filled("filled"), centred("centred");
    centred.setFixedSize(100, 50);
    addFilledSubview(container, filled);
    addCenteredSubview(container, centred);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    EXPECT_EQ(filled.geometry(), QRect(0, 0, 300, 200));
    // Half of the room left over on each axis: (300 - 100) / 2 = 100 and (200 - 50) / 2 = 75.
    // After the resize to 400 x 300 the same sum gives 150 and 125.
    EXPECT_EQ(centred.geometry(), QRect(100, 75, 100, 50));
    container.resize(400, 300);
    QTest::qWait(10);
    // Applies a layout pass that may still be pending, so that the geometry read next belongs to
    // the new size.
    container.layout()->activate();
    EXPECT_EQ(filled.geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(centred.geometry(), QRect(150, 125, 100, 50));
    removeAllSubviews(container);
}

TEST(ViewHelpers, ACrossFadeEndsWithExactlyOneChildAtFullOpacity)
{
    QWidget container;
    container.resize(200, 100);
    container.show();
    auto first = std::make_unique<QLabel>("first");
    auto second = std::make_unique<QLabel>("second");
    auto third = std::make_unique<QLabel>("third");

    // An empty container swaps at once.
    setFilledSubview(container, *first, true);
    EXPECT_EQ(alphaValue(*first), 1.0);
    EXPECT_EQ(first->parentWidget(), &container);

    // The new view takes the place at once, under a picture of the old one
    // that fades out and lets clicks through.
    setFilledSubview(container, *second, true);
    // The old view leaves the container as soon as the swap is made, not when the fade ends. It
    // loses its parent but isn't deleted, so the caller still owns it.
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(alphaValue(*second), 1.0);
    // The picture is the last child, which puts it above the new view. The QPointer turns null
    // once the picture is deleted, and the wait below accepts that as well as a lowered opacity.
    const QPointer<FadingPictureView> picture = qobject_cast<FadingPictureView*>(container.children().back());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->geometry(), container.rect());
    // childAt passes over widgets that are transparent for mouse events, so finding the second
    // view here shows that the picture on top doesn't catch clicks.
    EXPECT_EQ(container.childAt(100, 50), second.get());
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return !picture || picture->opacity() < 1; }));
    // Starts another swap while the first fade may still be running. Pictures of both fades must
    // go in the end, leaving the third view as the only direct child.
    setFilledSubview(container, *third, true);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] {
        return container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1;
    }));
    // Gives anything left over from the first fade time to act, so that a late step which removed
    // or dimmed the third view would show up in the checks below.
    QTest::qWait(50);
    const auto children = container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children.front(), third.get());
    EXPECT_EQ(alphaValue(*third), 1.0);
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(second->parentWidget(), nullptr);
    removeAllSubviews(container);

    // Out of sight there is nothing to fade: the swap is at once.
    container.hide();
    // Animation is asked for, yet a hidden container must hold just the new view when the call
    // returns. That is why nothing is awaited before the check.
    setFilledSubview(container, *first, true);
    setFilledSubview(container, *second, true);
    EXPECT_EQ(container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{second.get()});
    removeAllSubviews(container);
}

TEST(ViewHelpers, FadingShowsAndHides)
{
    QWidget parent;
    auto* view = new QLabel("fade", &parent);
    parent.show();
    view->hide();
    // The last argument says whether to hide: false shows the view, true hides it. With a duration
    // of 0 the view is visible at full opacity as soon as the call returns.
    setWithAnimation(*view, 0, false);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(alphaValue(*view), 1.0);

    setWithAnimation(*view, 0.05, true);
    // The view has to stay visible while it fades and is hidden only at the end; hiding it first
    // would leave nothing to see.
    EXPECT_TRUE(view->isVisible());
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return view->isHidden(); }));
    EXPECT_EQ(alphaValue(*view), 0.0);

    // Hiding a hidden view unhides it at 0 for the fade and ends hidden.
    setWithAnimation(*view, 0.05, true);
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(alphaValue(*view), 0.0);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return view->isHidden(); }));
}

TEST(ViewHelpers, FrameCentreAndMenu)
{
    QWidget view;
    view.resize(40, 20);
    setFrameCenter(view, QPointF(100, 50));
    // The centre minus half of the size: 100 - 40 / 2 = 80 and 50 - 20 / 2 = 40.
    EXPECT_EQ(view.pos(), QPoint(80, 40));

    QMenu menu;
    menu.addAction("One");
    // The view isn't shown yet, so the menu must not open. Once the view is exposed the same call
    // opens it, and returns while the menu is still up.
    popUpMenu(view, menu, QPoint(5, 5));
    EXPECT_FALSE(menu.isVisible());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    popUpMenu(view, menu, QPoint(5, 5));
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(ViewHelpers, ARoundedMaskFollowsItsViewsSizeAndKeepsItsCorners)
{
    QWidget window;
    window.setObjectName(QStringLiteral("MaskedView"));
    window.resize(300, 200);
    auto* view = new QWidget(&window);
    view->setGeometry(0, 0, 40, 20);
    // Filled, so that the grab shows the mask.
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::darkCyan));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    setMask(*view, 8);

    // Points are picked to catch a mask that is merely scaled. Stretching the 40 x 20 mask to 240
    // x 160 would turn its corners into ellipses of 48 by 64, which would cut off (8, 8) and (3,
    // 20). With a fixed radius of 8 both are inside. In the last row (35, 9) lies past the new
    // width of 30, so a mask left at the earlier, larger size fails there.
    const struct {
        QSize size;
        std::vector<QPoint> inside;
        std::vector<QPoint> outside;
    } sizes[] = {
        {{40, 20}, {{20, 1}, {38, 10}, {20, 18}}, {{0, 0}, {39, 19}, {45, 10}}},
        // The middle stretches; the corners keep a radius of 8.
        {{240, 160}, {{120, 1}, {238, 80}, {120, 158}, {1, 80}, {8, 8}, {3, 20}, {231, 151}}, {{0, 0}, {1, 1}, {238, 158}, {239, 0}, {0, 159}}},
        {{30, 18}, {{15, 9}, {28, 9}}, {{0, 0}, {29, 17}, {35, 9}}},
    };
    for (const auto& example : sizes) {
        SCOPED_TRACE(testing::Message() << example.size.width() << " x " << example.size.height());
        view->resize(example.size);
        // Read straight after the resize, without an event loop turn: the mask must already have
        // followed the view by then.
        const QRegion mask = view->mask();
        for (const QPoint& point : example.inside)
            EXPECT_TRUE(mask.contains(point)) << point.x() << ", " << point.y();
        for (const QPoint& point : example.outside)
            EXPECT_FALSE(mask.contains(point)) << point.x() << ", " << point.y();
        EXPECT_FALSE(vellora_testing::saveWindowGrab(&window, QStringLiteral("%1x%2").arg(example.size.width()).arg(example.size.height())).isEmpty());
    }
}

TEST(CenteredClipView, ASmallDocumentStaysCentred)
{
    CenteredClipView clip;
    // A frame would take room from the viewport, and the centre of (300 - 100) / 2 by (200 - 50) /
    // 2 would no longer hold.
    clip.setFrameShape(QFrame::NoFrame);
    clip.resize(300, 200);
    auto* document = new QWidget;
    document->resize(100, 50);
    clip.setWidget(document);
    clip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clip));
    EXPECT_EQ(document->pos(), QPoint(100, 75));
}

TEST(WindowHelpers, CentringOnTheScreen)
{
    QWidget window;
    centreOnScreen(window, QSize(400, 300));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(window.geometry(), QRect(QPoint((screen.width() - 400) / 2, (screen.height() - 300) / 2), QSize(400, 300)));
    // Offsets are added to the position, with y growing downwards. On a screen of 800 x 600 the
    // window would go from (200, 150) to (210, 145).
    shift(window, 10, -5);
    EXPECT_EQ(window.pos(), QPoint((screen.width() - 400) / 2 + 10, (screen.height() - 300) / 2 - 5));
}

TEST(WindowHelpers, AFrameKeptOnScreenFitsIntoItsAvailableAreaButNotBelowTheMinimum)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize larger = available.size() + QSize(1000, 500);
    const struct {
        QRect frame;
        QSize minimumSize;
        QSize kept;
    } cases[] = {
        {QRect(available.topLeft(), QSize(3840, 2100)).translated(10, 10), {}, available.size().boundedTo({3840, 2100})},
        {QRect(available.topLeft(), QSize(20000, 20000)), QSize(600, 400), available.size()},
        {QRect(-30000, -30000, 20000, 20000), {}, available.size()},
        {QRect(available.topLeft(), QSize(200, 150)), {}, QSize(200, 150)},
        {QRect(available.topLeft(), larger), larger - QSize(100, 100), larger - QSize(100, 100)},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(QString("%1,%2 %3x%4").arg(example.frame.x()).arg(example.frame.y()).arg(example.frame.width()).arg(example.frame.height()).toStdString());
        const QRect kept = keptOnScreen(example.frame, example.minimumSize);
        // The size is first cut to the available area and then raised to the minimum, so the
        // minimum wins. In the last case the minimum is 900 wider and 400 higher than the area,
        // and that is the size kept.
        EXPECT_EQ(kept.size(), example.kept);
        // Only the top left corner is required to be inside, because a window held at a minimum
        // larger than the area has to reach past the right and bottom edges.
        EXPECT_TRUE(available.contains(kept.topLeft())) << kept.x() << "," << kept.y();
    }
}

TEST(WindowHelpers, AFittedFrameBringsTheWholeDecoratedWindowIntoTheArea)
{
    // A 1600 x 1000 screen whose window manager frames windows with a title
    // bar of 30 and borders of 4.
    const QRect available(0, 0, 1600, 1000);
    // With these margins the content can fill 1600 - 4 - 4 = 1592 by 1000 - 30 - 4 = 966, starting
    // at (4, 30). A frame that is too far right or down moves back just enough: 1600 - 4 - 1000 =
    // 596 and 1000 - 4 - 700 = 296.
    const QMargins margins(4, 30, 4, 4);
    const struct {
        const char* what;
        QRect frame;
        // A minimum that doesn't fit on one axis sends the frame to the corner on both. With a
        // minimum 1700 wide the top goes from 150 to 30, although a height of 700 would have
        // fitted where it was.
        QSize minimumSize;
        QRect fitted;
    } cases[] = {
        {"larger than the screen at its origin", QRect(0, 0, 3840, 2100), {}, QRect(4, 30, 1592, 966)},
        {"larger than the screen, far above and left", QRect(-5000, -3000, 3840, 2100), {}, QRect(4, 30, 1592, 966)},
        {"far larger than the screen, inside it", QRect(100, 100, 20000, 20000), {}, QRect(4, 30, 1592, 966)},
        {"past the right and bottom edges", QRect(1200, 500, 1000, 700), {}, QRect(596, 296, 1000, 700)},
        {"a window that fits stays", QRect(200, 150, 1000, 700), {}, QRect(200, 150, 1000, 700)},
        {"a minimum wider than the area: at its left and top edges", QRect(900, 150, 1000, 700), QSize(1700, 600), QRect(4, 30, 1700, 700)},
        {"a minimum wider than the area, far right", QRect(3000, 150, 1000, 700), QSize(1700, 600), QRect(4, 30, 1700, 700)},
        {"a minimum taller than the area", QRect(200, 150, 1000, 700), QSize(600, 1000), QRect(4, 30, 1000, 1000)},
    };
    for (const auto& [what, frame, minimumSize, fitted] : cases) {
        EXPECT_EQ(fittedFrame(frame, margins, available, minimumSize), fitted) << what;
        // A default QSize counts as empty, so this picks the rows without a minimum. Only those
        // can promise that the title bar and all borders lie inside the area.
        if (minimumSize.isEmpty()) {
            EXPECT_TRUE(available.contains(fitted.marginsAdded(margins))) << what;
        }
    }
    EXPECT_EQ(fittedFrame(QRect(0, 0, 3840, 2100), QMargins(), available), available) << "an undecorated window";
    // Cut to the inner 792 x 566 first, then raised to the minimum of 900 x 600, and so placed at
    // the top left corner inside the margins.
    EXPECT_EQ(fittedFrame(QRect(300, 200, 1000, 700), margins, QRect(0, 0, 800, 600), QSize(900, 600)), QRect(4, 30, 900, 600))
        << "an 800 x 600 screen, narrower and lower than the minimum";
}

// A document window: 1180 x 760, at least 900 x 600, framed with a title bar
// of 30 and borders of 4.
const QMargins documentMargins(4, 30, 4, 4);
const QSize documentSize(1180, 760);
const QSize documentMinimum(900, 600);

TEST(WindowHelpers, ACentredFrameIsCentredInTheAvailableAreaAndFittedIntoIt)
{
    // On screens whose panel takes some of the height.
    const struct {
        const char* what;
        QRect available;
        QRect centred;
    } cases[] = {
        {"800 x 600: at the top left, at its minimum", QRect(0, 0, 800, 600), QRect(4, 30, 900, 600)},
        {"1024 x 768: as large as the area", QRect(0, 0, 1024, 768), QRect(4, 30, 1016, 734)},
        {"1366 x 768 above a panel: as high as the area", QRect(0, 0, 1366, 740), QRect(93, 30, 1180, 706)},
        {"1920 x 1080 beside a panel on the left: centred", QRect(48, 0, 1872, 1080), QRect(394, 173, 1180, 760)},
    };
    // The window is centred together with its decorations. In the last row the outer size is 1188
    // x 794, so the content starts at 48 + (1872 - 1188) / 2 + 4 = 394 and (1080 - 794) / 2 + 30 =
    // 173. Centring the content alone would give a top of 160.
    for (const auto& [what, available, centred] : cases) {
        EXPECT_EQ(centredFrame(documentSize, documentMargins, available, documentMinimum), centred) << what;
        EXPECT_TRUE(available.contains(centred.marginsAdded(documentMargins).topLeft())) << what << ": its title bar on screen";
    }
}

TEST(WindowHelpers, AWindowCentredOnTheScreenFitsIntoItsAvailableArea)
{
    // The test screen is narrower than the window's minimum.
    QWidget window;
    window.setMinimumSize(900, 600);
    centreOnScreen(window, QSize(1180, 760));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected position is the top left corner of the area, which is right only where the
    // wanted width of 1180 doesn't fit. On a wider screen the window would be centred instead, so
    // the test stops here.
    ASSERT_LT(available.width(), 1180);
    EXPECT_EQ(window.geometry(), QRect(available.topLeft(), QSize(1180, 760).boundedTo(available.size()).expandedTo(window.minimumSize())));
}

TEST(WindowHelpers, ACascadedFrameStepsDownAndRightUntilItWouldLeaveTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Half of the screen on each axis leaves room for a step of 28, so the first case isn't cut or
    // sent back to the corner.
    const QSize size(available.width() / 2, available.height() / 2);
    const struct {
        const char* what;
        QRect front;
        QSize minimumSize;
        QRect cascaded;
    } cases[] = {
        {"a step down and right", QRect(available.topLeft() + QPoint(40, 30), size), {}, QRect(available.topLeft() + QPoint(68, 58), size)},
        {"back at the top left past the bottom edge", QRect(available.topLeft() + QPoint(40, available.height() - size.height()), size), {},
            QRect(available.topLeft(), size)},
        {"a step beyond the right edge when the minimum is wider than the screen", QRect(available.topLeft() + QPoint(40, 30), size),
            QSize(available.width() + 100, 100), QRect(available.topLeft() + QPoint(68, 58), QSize(available.width() + 100, size.height()))},
    };
    // A step adds 28 on both axes, from (40, 30) to (68, 58). The second front window already
    // touches the bottom edge, so its next one restarts at the corner. The third can't fit in
    // width wherever it is put, and steps on rather than restarting each time.
    for (const auto& [what, front, minimumSize, cascaded] : cases)
        EXPECT_EQ(cascadedFrame(front, size, minimumSize), cascaded) << what;
}

TEST(WindowHelpers, WindowsCascadedOnAnyScreenEachLeaveTheFrontWindowsTitleInSight)
{
    // New document windows, the first one centred; each next one cascades from the one before.
    const struct {
        const char* what;
        QRect available;
        // The number of steps before the cascade starts again. On 1024 x 768 the heights run 734,
        // 706, 678, 650, 622, and a fifth step would leave 594, less than the minimum of 600.
        int steps;
        QRect second;
    } cases[] = {
        {"640 x 480: beyond the edges, half of each in sight", QRect(0, 0, 640, 480), 5, QRect(32, 58, 900, 600)},
        {"800 x 600: beyond the edges, half of each in sight", QRect(0, 0, 800, 600), 9, QRect(32, 58, 900, 600)},
        {"1024 x 768: each smaller down to the minimum", QRect(0, 0, 1024, 768), 4, QRect(32, 58, 988, 706)},
        {"1366 x 768 above a panel: lower ones less high", QRect(0, 0, 1366, 740), 3, QRect(121, 58, 1180, 678)},
        {"1920 x 1080 beside a panel on the left: full size, then smaller", QRect(48, 0, 1872, 1080), 10, QRect(422, 201, 1180, 760)},
    };
    for (const auto& [what, available, steps, second] : cases) {
        SCOPED_TRACE(what);
        QRect front = centredFrame(documentSize, documentMargins, available, documentMinimum);
        // Where even the minimum is too large for the area, the windows keep their size and go on
        // while half of them stays in sight. On 800 x 600 the ninth step has its top at 282 and
        // its upper half ends at 582; a tenth would end at 610, below the screen.
        for (int step = 1; step <= steps; ++step) {
            const QRect next = cascadedFrame(front, documentSize, documentMargins, available, documentMinimum);
            if (step == 1) {
                // Sizes shrink only by what no longer fits. On 1024 x 768 the second window starts
                // at (32, 58), which leaves 1024 - 4 - 32 = 988 by 768 - 4 - 58 = 706.
                EXPECT_EQ(next, second);
            }
            EXPECT_EQ(next.topLeft(), front.topLeft() + QPoint(28, 28)) << "window " << step + 1;
            EXPECT_TRUE(next.width() >= documentMinimum.width() && next.height() >= documentMinimum.height()) << "window " << step + 1;
            EXPECT_TRUE(available.contains(next.marginsAdded(documentMargins).topLeft())) << "window " << step + 1 << ": its title bar on screen";
            // Each window is the starting point of the next, so an error in one step carries on
            // through the rest of the cascade.
            front = next;
        }
        // Then the cascade starts again at the top left.
        EXPECT_EQ(cascadedFrame(front, documentSize, documentMargins, available, documentMinimum).topLeft(), available.marginsRemoved(documentMargins).topLeft());
    }
}

TEST(WindowHelpers, EndEditingCommitsTheEditAndGivesTheFocusBack)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    // A widget reports focus only while its window is active, so without this wait the focus
    // checks below would fail whatever the helpers do.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QSignalSpy committed(field, &QLineEdit::editingFinished);
    QTest::keyClicks(field, "24");
    EXPECT_TRUE(endEditing(window));
    // The edit is committed exactly once, although the field has the focus again afterwards. The
    // forced variant below leaves it without focus.
    EXPECT_EQ(committed.count(), 1);
    EXPECT_TRUE(field->hasFocus());

    forceEndEditing(window);
    EXPECT_FALSE(field->hasFocus());
}

TEST(WindowHelpers, ModalRunsAndClosingWithACode)
{
    QWidget panel;
    panel.resize(200, 100);
    // Queued before the modal run because that call blocks. The timer fires inside the run's own
    // event loop, and the code it passes becomes the return value of the run.
    QTimer::singleShot(0, &panel, [&] { stopModalAndClose(panel, 4); });
    EXPECT_EQ(centerAndRunModal(panel), 4);
    EXPECT_FALSE(panel.isVisible());

    QWidget modal;
    QTimer::singleShot(0, &modal, [&] { closeWithCode(modal, 9); });
    EXPECT_EQ(centerAndRunModal(modal), 9);
    EXPECT_FALSE(modal.isVisible());

    QWidget parent;
    parent.show();
    auto* sheet = new QDialog;
    std::vector<int> codes;
    platform::Sheet::begin(sheet, &parent, [&](int code) { codes.push_back(code); });
    // For a sheet the code goes to the handler given at the start, and it must have arrived when
    // the call returns, as no events are processed before the check.
    closeWithCode(*sheet, 2);
    EXPECT_EQ(codes, std::vector<int>{2});

    QWidget plain;
    plain.show();
    toggleWindow(plain);
    EXPECT_FALSE(plain.isVisible());
    toggleWindow(plain);
    EXPECT_TRUE(plain.isVisible());

    platform::WindowController controller(new QWidget);
    // The controller's window has not been shown yet, so the first toggle shows it and the second
    // hides it, the reverse of the plain window above.
    toggleWindow(controller);
    EXPECT_TRUE(controller.window()->isVisible());
    toggleWindow(controller);
    EXPECT_FALSE(controller.window()->isVisible());
}

TEST(WindowHelpers, ToolbarHeightAndContentReplacement)
{
    QMainWindow window;
    window.addToolBar("Tools")->addAction("One");
    auto* central = new QWidget;
    auto* child = new QLabel("kept", central);
    window.setCentralWidget(central);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Measured as what the central widget leaves of the window's height, which is why the window
    // must be exposed and laid out first.
    EXPECT_EQ(toolbarHeight(window), window.height() - central->height());
    EXPECT_GT(toolbarHeight(window), 0);

    auto* replacement = new QWidget;
    replaceContentView(window, replacement);
    EXPECT_EQ(window.centralWidget(), replacement);
    // The children of the old content view are moved into the new one. Setting a new parent hides
    // a widget in Qt, so a moved child has to be shown again, which the check after the next loop
    // turn covers.
    EXPECT_EQ(child->parentWidget(), replacement);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child->isVisible()) << "a moved child stays shown";

    const auto press = leftMouseDownEvent(QPointF(3, 4));
    EXPECT_EQ(press->button(), Qt::LeftButton);
    EXPECT_EQ(press->position(), QPointF(3, 4));
    EXPECT_EQ(rightMouseDownEvent(QPointF()) ->button(), Qt::RightButton);
}

TEST(Animator, AnAnimatedChangeEndsAtItsValueAndAPlainOneLandsAtOnce)
{
    QWidget container;
    container.resize(300, 200);
    auto* layout = new QVBoxLayout(&container);
    QLabel view("faded", &container);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));

    animator(view, false).setAlphaValue(0.25);
    EXPECT_EQ(alphaValue(view), 0.25);
    // The surrounding context overrules the animator's own flag: although it was created to
    // animate, the spacing is 17 as soon as the block returns.
    AnimationContext::runWithNoAnimation([&] { animator(*layout, true).set("spacing", 17); });
    EXPECT_EQ(layout->spacing(), 17);

    bool completed = false;
    AnimationContext::runAnimationGroup(
        100,
        [&] {
            animator(view, true).setAlphaValue(1);
            animator(*layout, true).set("spacing", 3);
        },
        [&] { completed = true; });
    // Inside a group the change only starts from the current value, so the opacity is still 0.25
    // when the call returns. It must not jump to the target first.
    EXPECT_EQ(alphaValue(view), 0.25);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return completed; }));
    EXPECT_EQ(alphaValue(view), 1.0);
    EXPECT_EQ(layout->spacing(), 3);

    // Outside a group the default duration applies; the frame ends where it was sent.
    QLabel loose("moved", &container);
    loose.setGeometry(0, 0, 10, 10);
    loose.show();
    animator(loose, true).setFrame(QRect(40, 30, 60, 20));
    // Rules out a frame that is simply set at once, which would also satisfy the wait on the next
    // line.
    EXPECT_NE(loose.geometry(), QRect(40, 30, 60, 20));
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return loose.geometry() == QRect(40, 30, 60, 20); }));

    // A group in which nothing was animated still completes, on a later turn.
    completed = false;
    AnimationContext::runAnimationGroup(100, [] {}, [&] { completed = true; });
    // The completion handler must not run inside the call, even with nothing to wait for, so that
    // callers meet the same order in both cases.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return completed; }));
}

namespace {

// Records the order in which its view was loaded.
class RecordingViewController : public ViewController {
public:
    std::vector<std::string> steps;

protected:
    void loadView() override
    {
        steps.push_back("loadView");
        // A controller's view is supplied through setView. By the time viewDidLoad runs it must
        // count as loaded, which the recorded "viewDidLoad:1" proves.
        setView(new QLabel("loaded"));
    }
    void viewDidLoad() override { steps.push_back("viewDidLoad:" + std::to_string(isViewLoaded())); }
};

} // namespace

TEST(ViewController, TheViewIsLoadedOnceOnFirstUseOrWhenForced)
{
    RecordingViewController controller;
    EXPECT_FALSE(controller.isViewLoaded());
    controller.forceLoadIfNeeded();
    controller.forceLoadIfNeeded();
    QWidget* view = controller.view();
    // Two forced loads and one use of the view still give a single pair of steps, in this order.
    EXPECT_EQ(controller.steps, (std::vector<std::string>{"loadView", "viewDidLoad:1"}));
    ASSERT_NE(qobject_cast<QLabel*>(view), nullptr);
    EXPECT_EQ(platform::ResponderChain::controller(view), &controller);

    RecordingViewController lazy;
    EXPECT_NE(lazy.view(), nullptr);
    // Asking for the view is enough to load it, with the same two steps and no forced load before.
    EXPECT_EQ(lazy.steps.size(), 2u);
}

TEST(ViewHelpers, OnlyTheFlippedViewsAreFlipped)
{
    QWidget plain;
    FlippedView flipped;
    FlippedClipView flippedClip;
    EXPECT_FALSE(isFlipped(plain));
    EXPECT_TRUE(isFlipped(flipped));
    EXPECT_TRUE(isFlipped(flippedClip));
}

TEST(ViewHelpers, AViewWithItsAutoresizingMaskKeepsItsFrameAndOneWithoutFollowsItsParent)
{
    QWidget parent;
    parent.resize(200, 100);
    auto* child = new QWidget;
    addFilledSubview(parent, *child);
    parent.show();
    // Filling the parent switches the mask off, which leaves the child's frame to the layout.
    EXPECT_FALSE(translatesAutoresizingMaskIntoConstraints(*child));

    enableAutoresizingMask(*child);
    EXPECT_TRUE(translatesAutoresizingMaskIntoConstraints(*child));
    parent.resize(300, 150);
    // Lets the layout react to the new size. Without this turn an unchanged frame would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(child->geometry(), QRect(0, 0, 200, 100)) << "the frame it had stays";

    disableAutoresizingMask(*child);
    EXPECT_FALSE(translatesAutoresizingMaskIntoConstraints(*child));
    parent.resize(320, 160);
    QCoreApplication::processEvents();
    // Switching the mask off again hands the child back to the layout, so it fills the parent at
    // the next resize and gives up the frame it had kept.
    EXPECT_EQ(child->geometry(), QRect(0, 0, 320, 160));

    QWidget orphan;
    disableAutoresizingMask(orphan);
    EXPECT_TRUE(translatesAutoresizingMaskIntoConstraints(orphan)) << "nothing to be placed in";
}

namespace {

// Counts the requests to set its cursors anew.
class CursorView : public QWidget {
public:
    using QWidget::QWidget;
    int invalidations = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == cursorRectsInvalidatedEvent())
            ++invalidations;
        // Passed on even when counted, so that the widget goes on handling its events as usual.
        return QWidget::event(event);
    }
};

} // namespace

TEST(ViewHelpers, CursorRectsAreSwitchedPerWindowAndInvalidatedOnALaterTurn)
{
    QWidget window;
    auto* view = new CursorView(&window);
    view->setCursor(Qt::CrossCursor);
    window.show();
    EXPECT_TRUE(areCursorRectsEnabled(*view));

    disableCursorRects(*view);
    // Switched off through the view but asked of the window: the setting belongs to the whole
    // window, not to a single view.
    EXPECT_FALSE(areCursorRectsEnabled(window));
    QEvent enter(QEvent::Enter);
    // Stands in for the pointer entering the window, so the test doesn't depend on where the real
    // mouse is.
    QCoreApplication::sendEvent(&window, &enter);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "the arrow over every cursor of the window";
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    enableCursorRects(*view);
    // An override cursor applies to the whole application, so enabling has to remove it again or
    // the arrow would stay over every window.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(areCursorRectsEnabled(*view));

    invalidateCursorRects(*view);
    // The request is delivered on a later turn of the event loop, so nothing may be counted yet,
    // and exactly one must be after events are processed.
    EXPECT_EQ(view->invalidations, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->invalidations, 1);
}

TEST(ViewHelpers, NeedsDisplayAndTheDefaultLayer)
{
    QWidget view;
    vellora_testing::PaintCounter painted;
    view.installEventFilter(&painted);
    view.resize(40, 30);
    EXPECT_EQ(cp_defaultLayer(view), nullptr);
    cp_setWantsLayerIfNeeded(view);
    Layer* layer = cp_defaultLayer(view);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->frame(), QRectF(0, 0, 40, 30));
    // Asking again must keep the existing layer. A second one would leave pointers to the first
    // out of date and put two layers under the view.
    cp_setWantsLayerIfNeeded(view);
    EXPECT_EQ(cp_defaultLayer(view), layer) << "one layer";
    EXPECT_EQ(view.findChildren<Layer*>().size(), 1);

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Handles paints still pending from showing the view, so that a higher count afterwards comes
    // from the request itself.
    QCoreApplication::processEvents();
    const int paintsBefore = painted.paints;
    cp_setNeedsDisplay(view);
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return painted.paints > paintsBefore; }));
}

TEST(ViewHelpers, LayoutPrioritiesDecideWhichViewTakesTheRoom)
{
    struct Case {
        const char* name;
        float hugging;
        float compressionResistance;
        bool grows;
        bool shrinksBelowHint;
    };
    const std::vector<Case> cases{
        {"weak hugging, strong resistance", defaultLowLayoutPriority, requiredLayoutPriority, true, false},
        {"strong hugging, strong resistance", defaultHighLayoutPriority, defaultHighLayoutPriority, false, false},
        {"strong hugging, weak resistance", requiredLayoutPriority, defaultLowLayoutPriority, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new QLabel("A label of some width");
        // A neighbour that keeps its size when there is room and gives way when there is not.
        auto* filler = new QLabel("a filler of some width");
        setContentHuggingPriority(*view, c.hugging);
        setContentCompressionResistancePriority(*view, c.compressionResistance);
        setContentHuggingPriority(*filler, defaultHighLayoutPriority);
        setContentCompressionResistancePriority(*filler, defaultLowLayoutPriority);
        layout->addWidget(view);
        layout->addWidget(filler);
        const int natural = view->sizeHint().width();
        row.resize(row.sizeHint().width() + 200, 40);
        // The row is never shown, so the layout is applied directly instead of waiting for a
        // resize event.
        layout->setGeometry(row.rect());
        // Hugging decides whether a view grows past its size hint, and compression resistance
        // whether it may shrink below it. Comparing two truth values also fails a view that grows
        // when it should not.
        EXPECT_EQ(view->width() > natural, c.grows);
        EXPECT_EQ(view->height() > view->sizeHint().height(), c.grows);
        // Room for the label and just 20 more, too little for both labels, so one has to give way:
        // the filler, unless the label's own resistance is weak.
        row.resize(natural + 20, 40);
        layout->setGeometry(row.rect());
        EXPECT_EQ(view->width() < natural, c.shrinksBelowHint);
    }
}

TEST(VisualEffectView, AMaterialIsDrawnAsItsColourInTheLookItIsShownIn)
{
    QMainWindow window;
    window.setObjectName("MaterialWindow");
    auto* content = new QWidget;
    auto* child = new QLabel("Kept in the sidebar material", content);
    child->move(20, 20);
    window.setCentralWidget(content);
    window.resize(200, 120);
    EXPECT_EQ(visualContentView(window), nullptr);
    setContentViewAppearance(window, VisualEffectView::Material::sidebar);
    VisualEffectView* effect = visualContentView(window);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(child->parentWidget(), effect);
    window.show();
    EXPECT_TRUE(child->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The dark look last: the grab shows the application's own look.
    for (const bool dark : {false, true}) {
        QPalette palette = effect->palette();
        palette.setColor(QPalette::Window, dark ? Qt::black : Qt::white);
        // The look follows the palette's window colour: white gives the light variant of the
        // material and black the dark one.
        effect->setPalette(palette);
        const QImage grab = effect->grab().toImage();
        // A pixel near the bottom right corner, clear of the label at (20, 20), so that only the
        // material is sampled.
        EXPECT_EQ(grab.pixelColor(grab.width() - 2, grab.height() - 2),
            VisualEffectView::materialColor(VisualEffectView::Material::sidebar, dark));
    }
    // If both looks had the same colour, the loop above would pass even for a view that ignored
    // its palette.
    EXPECT_NE(VisualEffectView::materialColor(VisualEffectView::Material::sidebar, true),
        VisualEffectView::materialColor(VisualEffectView::Material::sidebar, false));
    vellora_testing::saveWindowGrab(&window, QStringLiteral("visual-effect-sidebar"));
}

TEST(ViewHelpers, AViewInAShownWindowTakesTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    makeSelfFirstResponder(*second);
    // The window isn't shown yet, so the request can't give the field the focus. The same call
    // takes effect once the window is active.
    EXPECT_FALSE(second->hasFocus());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    makeSelfFirstResponder(*second);
    EXPECT_TRUE(second->hasFocus());
}
