/*
 * Drives the crop tool with simulated mouse events inside a real editor and checks the rectangle
 * it shows, the handles it offers and the region it stores. A press picks a handle or the whole
 * rectangle, moves change the displayed rectangle alone, and the release writes the region to the
 * timelapse as one undo step. Displayed rectangles are in view points with y up, stored regions
 * are fractions of the image, and the tests convert between the two. The fixture must have an
 * image and the tool on screen before a test can press anything.
 */
#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/views/player/CropFramePlayerEditorToolView.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/profiles/ProfileFile.h"

#include "Corvane/graphics/RectGeometry.h"
#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vellora;
using corvane::RectAnchor;
using vellora_testing::PlayerFixture;
using vellora_testing::processEventsUntil;

namespace {

// An editor of 448 x 248 points showing 400 x 200 frames: the image fills
// x 24...424 and y 24...224 (y up), and one point is one pixel of the frame.
class CropToolTest : public ::testing::Test {
protected:
    static constexpr int viewHeight = 248;

    // The tool view exists once the crop tool is set, but the image arrives through the event
    // loop; without the wait a test could read an empty image rectangle.
    CropToolTest()
    {
        editor.resize(448, viewHeight);
        editor.setFramePlayer(fixture.player);
        editor.setEditingTool(FramePlayerEditorTool::crop);
        editor.show();
        processEventsUntil([&] { return editor.shownImage().has_value() && tool() != nullptr; });
    }

    // Null while the editor has no tool view or one of another kind; the tests rely on the
    // constructor's wait and use it unchecked.
    CropFramePlayerEditorToolView* tool() const { return qobject_cast<CropFramePlayerEditorToolView*>(editor.toolView()); }
    Timelapse& timelapse() { return *fixture.timelapse; }
    platform::UndoManager& undoManager() { return timelapse().undoManager(); }

    // Stores a crop without an undo step of its own.
    void storeCrop(std::optional<platform::Rect> region, ImageTransform::CropRatio ratio = ImageTransform::CropRatio::freeform)
    {
        // Starts from a default transform, so rotation and anything else set earlier is reset
        // along with the crop.
        ImageTransform transform;
        transform.cropRegion = region;
        transform.cropRatio = ratio;
        timelapse().setImageTransform(transform);
        // Empties the whole undo stack, so a later canUndo speaks of the mouse gesture and not of
        // this setup.
        undoManager().removeAllActions();
        // Lets pending updates run before the tool's rectangle is read.
        QCoreApplication::processEvents();
    }

    std::optional<platform::Rect> storedRegion() { return timelapse().edition().imageTransform.cropRegion; }

    // A point of the view given y up.
    static QPoint at(int x, int y) { return {x, viewHeight - y}; }
    // The three mouse helpers take y up and flip it for Qt: (64, 184) becomes (64, 64). They use
    // the fixed height of 248, so they do not fit an editor that has been resized.
    void press(int x, int y) { QTest::mousePress(tool(), Qt::LeftButton, {}, at(x, y)); }
    void move(int x, int y) { QTest::mouseMove(tool(), at(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(tool(), Qt::LeftButton, {}, at(x, y)); }

    // Declared before the editor, so the player and timelapse outlive the view that shows them.
    PlayerFixture fixture{3, 400, 200};
    FramePlayerEditorView editor;
};

// The stored region (0.1, 0.2, 0.5, 0.6) stands at (64, 64, 200, 120): an
// asymmetric rectangle whose top left handle point is (64, 184).
const platform::Rect asymmetricRegion(0.1, 0.2, 0.5, 0.6);

// Compares with a tolerance, because a region comes from dividing points by the image's size. A
// missing region ends this helper but not the test that called it.
void expectRegion(const std::optional<platform::Rect>& region, const platform::Rect& expected)
{
    ASSERT_TRUE(region.has_value());
    EXPECT_NEAR(region->origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(region->origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(region->size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(region->size.height, expected.size.height, 1e-9);
}

TEST_F(CropToolTest, AHandleDragResizesAndIsOneUndoStep)
{
    storeCrop(asymmetricRegion);
    ASSERT_EQ(editor.imageRect(), platform::Rect(24, 24, 400, 200));
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(64, 64, 200, 120));

    press(64, 184);
    EXPECT_EQ(tool()->movedAnchor(), RectAnchor::topLeft);
    // Many small moves stand for a real drag; if each were written to the timelapse, undoing once
    // would not bring the first region back.
    for (int step = 1; step <= 20; ++step)
        move(64 + step, 184 - step);
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(84, 64, 180, 100));
    EXPECT_TRUE(tool()->showsAnchor(RectAnchor::topLeft));
    EXPECT_FALSE(tool()->showsAnchor(RectAnchor::bottomRight)) << "only the dragged handle shows during a drag";
    EXPECT_EQ(storedRegion(), asymmetricRegion) << "nothing is written before the mouse-up";
    release(84, 164);

    // From the rectangle (84, 64, 180, 100): (84 - 24) / 400 = 0.15, (64 - 24) / 200 = 0.2, 180 /
    // 400 = 0.45 and 100 / 200 = 0.5.
    expectRegion(storedRegion(), platform::Rect(0.15, 0.2, 0.45, 0.5));
    ASSERT_TRUE(undoManager().canUndo());
    undoManager().undo();
    EXPECT_EQ(storedRegion(), asymmetricRegion);
    EXPECT_FALSE(undoManager().canUndo()) << "twenty drag events, one undo step";
}

TEST_F(CropToolTest, AHandleDraggedPastTheOppositeEdgeMirrors)
{
    storeCrop(asymmetricRegion);
    press(64, 184);
    move(200, 184);
    // The right edge at 264 is the fixed side. With the pointer at 300 it becomes the left edge,
    // leaving a width of 36.
    move(300, 184);
    EXPECT_EQ(tool()->movedAnchor(), RectAnchor::topRight) << "the drag goes on with the mirrored handle";
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(264, 64, 36, 120));
    // As the top right handle, the drag now sets the right edge to 320 and the top to 200, so the
    // size is 320 - 264 = 56 by 200 - 64 = 136.
    move(320, 200);
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(264, 64, 56, 136));
    release(320, 200);
    expectRegion(storedRegion(), platform::Rect(0.6, 0.2, 0.14, 0.68));
}

TEST_F(CropToolTest, MovingTheRectangleStopsAtTheImageEdge)
{
    storeCrop(asymmetricRegion);
    // The centre of the rectangle, far from the handles, so the press starts a move.
    press(164, 124);
    EXPECT_FALSE(tool()->movedAnchor());
    for (const RectAnchor anchor : RectAnchor::allValues())
        EXPECT_FALSE(tool()->showsAnchor(anchor)) << "a move hides every handle";
    // A shift of -100 both ways would put the origin at (-36, -36); it is held at the image's
    // corner (24, 24).
    move(64, 24);
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(24, 24, 200, 120)) << "stopped at the bottom left corner";
    // Each move counts from the previous pointer position and the rectangle as clamped: 24 + 10 =
    // 34. Measured from the press, the shift of -90 would leave it stuck at the corner.
    move(74, 34);
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(34, 34, 200, 120)) << "moving back moves it at once";
    move(900, 900);
    // The far limits are 424 - 200 = 224 and 224 - 120 = 104.
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(224, 104, 200, 120));
    release(900, 900);
    expectRegion(storedRegion(), platform::Rect(0.5, 0.4, 0.5, 0.6));
}

TEST_F(CropToolTest, AHandleDragStopsAPixelShortOfTheOppositeSide)
{
    storeCrop(asymmetricRegion);
    press(264, 124);
    EXPECT_EQ(tool()->movedAnchor(), RectAnchor::middleRight);
    // The pointer lands exactly on the left edge, which would give a width of zero.
    move(64, 124);
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(64, 64, 1, 120));
    release(64, 124);
    ASSERT_TRUE(storedRegion().has_value());
    EXPECT_NEAR(storedRegion()->width(), 1.0 / 400, 1e-12) << "never a region of zero width";

    // Dragged onto the image's edge, the handle still leaves a pixel.
    storeCrop(platform::Rect(0, 0.2, 0.5, 0.6));
    // This crop starts at the image's left edge, at x 24, with its top right corner at (224, 184).
    // Moving to x 10 crosses that edge and leaves the image, so there is no room for a mirrored
    // rectangle and the pixel must come from inside.
    press(224, 184);
    move(10, 184);
    release(10, 184);
    ASSERT_TRUE(storedRegion().has_value());
    EXPECT_GT(storedRegion()->width(), 0);
    EXPECT_GE(storedRegion()->origin.x, 0);
}

TEST_F(CropToolTest, HandlesShowBySizeRatioAndPlayback)
{
    struct Case {
        platform::Rect region;
        ImageTransform::CropRatio ratio;
        bool corner, center, middle;
    };
    // 0.2 of the width is 80 points; 0.4 of the height is 80 points.
    const Case cases[] = {
        {asymmetricRegion, ImageTransform::CropRatio::freeform, true, true, true},
        {platform::Rect(0.1, 0.1, 0.2, 0.6), ImageTransform::CropRatio::freeform, true, false, true},
        {platform::Rect(0.1, 0.1, 0.2025, 0.6), ImageTransform::CropRatio::freeform, true, true, true},
        {platform::Rect(0.1, 0.1, 0.5, 0.4), ImageTransform::CropRatio::freeform, true, true, false},
        {platform::Rect(0.1, 0.1, 0.1, 0.6), ImageTransform::CropRatio::freeform, false, false, true},
        {platform::Rect(0.1, 0.1, 0.5, 0.6), ImageTransform::CropRatio::ratio16w9h, true, false, false},
    };
    // The limits are strict: a width of 80 hides the bottom centre handle and 81 (0.2025 x 400)
    // shows it, a height of 80 hides the middle left one, and a width of 40 hides the corner. The
    // last case is large enough for all three, yet its ratio leaves the corner alone.
    for (const Case& c : cases) {
        storeCrop(c.region, c.ratio);
        EXPECT_EQ(tool()->showsAnchor(RectAnchor::topRight), c.corner) << c.region.size.width << " " << c.region.size.height;
        EXPECT_EQ(tool()->showsAnchor(RectAnchor::bottomCenter), c.center) << c.region.size.width << " " << c.region.size.height;
        EXPECT_EQ(tool()->showsAnchor(RectAnchor::middleLeft), c.middle) << c.region.size.width << " " << c.region.size.height;
    }

    storeCrop(asymmetricRegion);
    EXPECT_TRUE(tool()->showsGrid());
    // Playing takes effect at once, so the tool is asked without turning the event loop.
    fixture.player->play();
    EXPECT_FALSE(tool()->showsGrid()) << "the grid hides while playing";
    EXPECT_FALSE(tool()->showsAnchor(RectAnchor::topLeft));
    EXPECT_TRUE(tool()->showsCrop()) << "the darkening stays";
    fixture.player->pause();
}

TEST_F(CropToolTest, AClickStoresTheDisplayedRectangleOnlyWhenItDiffers)
{
    storeCrop(asymmetricRegion);
    press(164, 124);
    release(164, 124);
    EXPECT_FALSE(undoManager().canUndo()) << "the stored region is what shows: no undo step";

    storeCrop(asymmetricRegion, ImageTransform::CropRatio::ratio16w9h);
    // Shown fitted to 16:9 (200 x 112.5, centred), stored as it was.
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(64, 67.75, 200, 112.5));
    press(164, 124);
    release(164, 124);
    EXPECT_TRUE(undoManager().canUndo()) << "the click stores the fitted rectangle";
    // In fractions the new bottom is (67.75 - 24) / 200 = 0.21875 and the height 112.5 / 200 =
    // 0.5625.
    expectRegion(storedRegion(), platform::Rect(0.1, 0.21875, 0.5, 0.5625));
}

TEST_F(CropToolTest, WithARatioEveryDragIsRefittedKeepingTheOppositeSides)
{
    storeCrop(asymmetricRegion, ImageTransform::CropRatio::square);
    // The largest square in 200 x 120 has sides of 120, and centring it moves the left edge by 40
    // to 104.
    ASSERT_EQ(tool()->displayedCropRect(), platform::Rect(104, 64, 120, 120));
    // The hidden bottom centre handle still takes the press.
    press(164, 64);
    EXPECT_EQ(tool()->movedAnchor(), RectAnchor::bottomCenter);
    // Raising the bottom to 94 leaves a height of 184 - 94 = 90. The width follows, and with the
    // right edge kept at 224 the left one goes to 134.
    move(164, 94);
    EXPECT_EQ(tool()->displayedCropRect(), platform::Rect(134, 94, 90, 90)) << "the right and top edges stay";
    release(164, 94);
    expectRegion(storedRegion(), platform::Rect(0.275, 0.35, 0.225, 0.45));
}

// The region as a saved window brings it back.
std::optional<platform::Rect> restoredFromASavedWindow(const TimelapseEdition& edition)
{
    Document saved;
    saved.timelapse().setEdition(edition);
    Document restored;
    // The spy is attached before restoring begins, so that the signal cannot be missed.
    QSignalSpy finished(&restored, &Document::restorationFinished);
    restored.restoreState(saved.encodeRestorableState());
    EXPECT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));
    // Tells a restored edition from an untouched default one, which could also have no crop. It
    // needs an edition whose rotation is not the default.
    EXPECT_EQ(restored.timelapse().edition().imageTransform.rotation, edition.imageTransform.rotation) << "the edition came back";
    return restored.timelapse().edition().imageTransform.cropRegion;
}

// The region as a profile file brings it back; none when the file is refused.
std::optional<platform::Rect> restoredFromAProfile(const TimelapseEdition& edition)
{
    auto profile = std::make_shared<Profile>();
    profile->setEdition(edition);
    // A refused file throws. It is reported here as a failure and given back as no region, so the
    // caller's loop goes on to the remaining regions.
    try {
        return ProfileFile::decode(ProfileFile{QStringLiteral("cropped"), {profile}}.encodedData()).profiles.at(0)->imageTransform().cropRegion;
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        return std::nullopt;
    }
}

// Frames of 400 x 200 in views of other shapes: the picture stands at
// fractional offsets, where view coordinates seldom give the unit square's
// edge exactly. The top edge (dragged up) or the right edge (dragged right)
// is taken past the picture from many places.
TEST_F(CropToolTest, AnEdgeDraggedPastALetterboxedPictureIsCommittedOnItAndComesBackFromASavedWindowAndAProfile)
{
    // One edge to drag: its handle, a crop that starts at a given fraction, and the offset that
    // takes the pointer far past the picture. The offset is in Qt's coordinates, so a negative y
    // goes up.
    struct Drag {
        const char* edge;
        RectAnchor handle;
        platform::Rect (*region)(double start);
        QPoint past;
    };
    const Drag drags[] = {
        {"top", RectAnchor::topCenter, [](double start) { return platform::Rect(0, start, 1, 0.4); }, {0, -2000}},
        {"right", RectAnchor::middleRight, [](double start) { return platform::Rect(start, 0, 0.4, 1); }, {2000, 0}},
    };
    std::vector<platform::Rect> committed;
    for (const QSize size : {QSize(437, 331), QSize(451, 367), QSize(997, 263), QSize(613, 229)}) {
        editor.resize(size);
        // The tool is resized along with the editor through the event loop; pressing earlier would
        // use the old geometry.
        ASSERT_TRUE(processEventsUntil([&] { return tool()->size() == size; }));
        for (const Drag& drag : drags) {
            for (int step = 1; step <= 15; ++step) {
                // Runs from 0.037 to 0.555. With the crop's 0.4 added, the dragged edge starts at
                // 0.955 at most, still short of the picture's edge.
                const double start = 0.037 * step;
                SCOPED_TRACE(QStringLiteral("%1 x %2, the %3 edge from %4").arg(size.width()).arg(size.height()).arg(QLatin1String(drag.edge)).arg(start).toStdString());
                storeCrop(drag.region(start));
                const platform::Point handle = corvane::point(*tool()->displayedCropRect(), drag.handle);
                // Mouse positions are whole pixels, so the handle's point is rounded, and y is
                // flipped with the current height instead of viewHeight.
                const QPoint grip(qRound(handle.x), size.height() - qRound(handle.y));
                QTest::mousePress(tool(), Qt::LeftButton, {}, grip);
                ASSERT_EQ(tool()->movedAnchor(), drag.handle);
                QTest::mouseMove(tool(), grip + drag.past);
                QTest::mouseRelease(tool(), Qt::LeftButton, {}, grip + drag.past);
                const auto region = storedRegion();
                ASSERT_TRUE(region);
                // Compared exactly on purpose: a maximum even slightly off 1 from rounding counts
                // as a failure.
                EXPECT_EQ(drag.handle == RectAnchor::topCenter ? region->maxY() : region->maxX(), 1.0) << "the edge is put on the picture's";
                EXPECT_TRUE(region->minX() >= 0 && region->minY() >= 0 && region->maxX() <= 1 && region->maxY() <= 1)
                    << region->minX() << " " << region->minY() << " " << region->maxX() << " " << region->maxY();
                committed.push_back(*region);
            }
        }
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&editor, QStringLiteral("crop-right-edge-past-pillarboxed-picture")).isEmpty());

    // Four sizes, two edges and fifteen starts give 120 regions. They are checked after the
    // dragging, since storing and reading back does not depend on the view.
    for (const platform::Rect& region : committed) {
        // Seventeen significant digits identify a double exactly, so a failing region can be
        // reproduced from the trace.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(region.origin.x, 0, 'g', 17).arg(region.origin.y, 0, 'g', 17)
                         .arg(region.size.width, 0, 'g', 17).arg(region.size.height, 0, 'g', 17).toStdString());
        TimelapseEdition edition = timelapse().edition();
        edition.imageTransform.cropRegion = region;
        // Differs from the default rotation, which the saved window helper uses to see that the
        // edition really came back.
        edition.imageTransform.rotation = ImageTransform::Rotation::right;
        EXPECT_EQ(restoredFromASavedWindow(edition), region);
        EXPECT_EQ(restoredFromAProfile(edition), region);
    }
}

TEST_F(CropToolTest, WithoutARegionNothingIsEditedButADoubleClickStillPlays)
{
    storeCrop(std::nullopt);
    EXPECT_FALSE(tool()->showsCrop());
    // There is no rectangle to take hold of, so the press must not begin a drag that the release
    // would store.
    press(164, 124);
    EXPECT_FALSE(tool()->isDragging());
    release(164, 124);
    EXPECT_FALSE(undoManager().canUndo());

    QTest::mouseDClick(tool(), Qt::LeftButton, {}, at(164, 124));
    EXPECT_TRUE(fixture.player->isPlaying());
    // A second double click pauses again, so it toggles playback.
    QTest::mouseDClick(tool(), Qt::LeftButton, {}, at(164, 124));
    EXPECT_FALSE(fixture.player->isPlaying());
    release(164, 124);
}

} // namespace
