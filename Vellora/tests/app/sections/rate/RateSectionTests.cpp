/*
 * Drives the frame rate section and its preview player with simulated mouse and key events, and
 * checks the outcome both in the time-lapse's model and in the widgets. Two plain tests cover
 * static rules without a window; the fixture tests show the section on generated frames. A preview
 * takes one path: the Make Preview button starts a render, the previewer gets an asset, the button
 * hides and the picture shows the movie, until a change of image blending puts it out of date.
 * Rendering and widget updates finish on the event loop, so the tests poll with
 * processEventsUntil.
 */
#include "../../FrameImages.h"
#include "../../KeyPress.h"
#include "../SectionFixture.h"

#include "Vellora/app/sections/rate/RateSection.h"
#include "Vellora/app/sections/rate/RateView.h"
#include "Vellora/app/views/buttons/CircularButton.h"
#include "Vellora/app/views/export/CircularProgressBar.h"
#include "Vellora/app/views/preview/VideoPreviewControlsView.h"
#include "Vellora/app/views/preview/VideoPreviewControlsViewController.h"
#include "Vellora/app/views/preview/VideoPreviewEditorView.h"
#include "Vellora/app/views/preview/VideoPreviewSliderView.h"
#include "Vellora/output/VideoPreviewer.h"
#include "Vellora/output/VideoPreviewerAsset.h"

#include "Corvane/controls/ViewHelpers.h"
#include "Corvane/graphics/MediaTimeExtensions.h"
#include "Platform/media/PixelBuffer.h"
#include "Platform/media/Player.h"
#include "Platform/media/PlayerItem.h"
#include "testing/WindowGrab.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <functional>
#include <numbers>

using namespace vellora;
using vellora_testing::SectionFixture;
using vellora_testing::processEventsUntil;
using Step = ProcessStateData::Step;

namespace {

class RateSectionTest : public SectionFixture<RateSection> {
protected:
    RateSectionTest()
        : SectionFixture(DocumentContentSection::preview)
    {
    }

    // Reads the stored rate from the model, so a test can tell a rate that was accepted from one
    // that only a widget shows.
    double fps() { return timelapse().contentEncoding().fps; }
};

TEST(RateSectionRules, TypedRatesAndDurations)
{
    // The default locale belongs to the whole process. EXPECT checks do not leave the function, so
    // the restore at the end runs even when a case fails.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Typed {
        const char* text;
        std::optional<double> stored;
    };
    // Rates are kept to two decimals: 23.976 is stored as 23.98, while 0.004 would come to 0.00
    // and is refused like 0. The top of the range is 240 itself, so 240.01 is already out.
    const Typed typed[] = {
        {"23.976", 23.98}, {"24", 24}, {"0.5", 0.5}, {"240", 240}, {"0", std::nullopt}, {"0.004", std::nullopt},
        {"-5", std::nullopt}, {"240.01", std::nullopt}, {"fast", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"", std::nullopt},
    };
    for (const Typed& t : typed)
        EXPECT_EQ(RateSection::acceptedFramesPerSecond(QString::fromLatin1(t.text)), t.stored) << t.text;

    EXPECT_EQ(RateSection::durationText(240, 24), "10s");
    // No frames still give a duration, "0s"; a rate of 0, further down, gives an empty text, since
    // 12 / 0 has no length to show.
    EXPECT_EQ(RateSection::durationText(0, 24), "0s");
    EXPECT_EQ(RateSection::durationText(240, 0.5), "8m") << "a rate below 1 gives a longer movie";
    EXPECT_EQ(RateSection::durationText(12, 0.5), "24s");
    EXPECT_EQ(RateSection::durationText(12, 0), "") << "no rate, no duration";
    QLocale::setDefault(previous);
}

TEST(PreviewTitle, WeighsEachStepOfTheRendering)
{
    struct Case {
        Step step;
        double progress;
        double overall;
    };
    // The expected values fit steps laid end to end: preparing fills 0 to 0.01, deflickering 0.01
    // to 0.10 and exporting 0.10 to 0.99. Half of exporting is 0.10 + 0.5 * 0.89 = 0.545. A change
    // to one weight moves the start of the steps after it.
    const Case cases[] = {
        {Step::preparing, 0.5, 0.005}, {Step::deflickering, 0.5, 0.055}, {Step::exporting, 0.5, 0.545}, {Step::finalizing, 1, 1},
    };
    for (const Case& c : cases) {
        ProcessStateData job;
        job.step = c.step;
        job.progress = c.progress;
        // Sums of decimal fractions are not exact in binary, hence the tiny tolerance instead of
        // equality.
        EXPECT_NEAR(VideoPreviewControlsViewController::overallProgress(job), c.overall, 1e-12) << c.step.rawText();
    }
}

TEST_F(RateSectionTest, TheDialAndTheFieldStoreCheckedRates)
{
    // 240 frames keep the expected durations round: 10 s at 24 frames per second, 480 s at 0.5.
    RateSection* section = showSection(makeFrames(240));
    ASSERT_NE(section, nullptr);
    RateView& view = *section->rateView();
    CircularProgressBar& dial = view.circularProgressBar();
    // The dial covers less than the text field, which also takes rates below 1, as the 0.5 typed
    // further down shows.
    EXPECT_EQ(dial.minValue(), 1);
    EXPECT_EQ(dial.maxValue(), 120);

    // The dial's track runs clockwise from its lower left to its lower right.
    const QPointF centre(dial.width() / 2.0, dial.height() / 2.0);
    const double reach = dial.width() / 3.0;
    // Widget y grows downwards, so growing angles turn clockwise on screen: 3π/2 points straight
    // up, π/4 to the lower right and 3π/4 to the lower left.
    const auto clickAt = [&](double angle) {
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * reach;
        QTest::mouseClick(&dial, Qt::LeftButton, {}, point.toPoint());
        QCoreApplication::processEvents();
    };
    // The middle of 1 to 120 is 60.5, which is stored as 61.
    clickAt(3 * std::numbers::pi / 2);
    EXPECT_EQ(fps(), 61) << "straight up is the middle, rounded to a whole rate";
    clickAt(std::numbers::pi / 4);
    EXPECT_EQ(fps(), 120);
    clickAt(3 * std::numbers::pi / 4);
    EXPECT_EQ(fps(), 1);

    // A typed rate must reach the model, the duration, the progress text and the dial alike. The
    // duration is polled because it may follow after the rate has been stored.
    type(view.customFPSTextField(), QStringLiteral("24"));
    EXPECT_EQ(fps(), 24);
    ASSERT_TRUE(processEventsUntil([&] { return view.durationTextField().text() == "10s"; }));
    EXPECT_EQ(view.fpsProgressTextField().text(), "24");
    EXPECT_EQ(dial.value(), 24);

    type(view.customFPSTextField(), QStringLiteral("23.976"));
    EXPECT_EQ(fps(), 23.98);
    // The field is rewritten with the stored value, so the user sees the rounding and not the
    // digits typed.
    EXPECT_EQ(view.customFPSTextField().text(), "23.98");
    // A refused text must leave the rate alone and also put the field back to 23.98; otherwise the
    // field would show a rate that is not in force.
    for (const char* refused : {"0", "-1", "abc", "0.004", "500"}) {
        type(view.customFPSTextField(), QString::fromLatin1(refused));
        EXPECT_EQ(fps(), 23.98) << refused;
        EXPECT_EQ(view.customFPSTextField().text(), "23.98") << refused;
    }
    type(view.customFPSTextField(), QStringLiteral("0.5"));
    EXPECT_EQ(fps(), 0.5);
    ASSERT_TRUE(processEventsUntil([&] { return view.durationTextField().text() == "8m"; })) << "240 frames at one every 2 s";

    // The preview covers the chosen frames.
    QComboBox& ranges = view.previewRangePopUpButton();
    // End selects the last entry of the combo box, which has to be the range at the end of the
    // time-lapse.
    QTest::keyClick(&ranges, Qt::Key_End);
    EXPECT_EQ(timelapse().contentEncoding().previewRange, ContentEncoding::PreviewRange::end);
    EXPECT_EQ(section->navigablePlayerItem(), nullptr) << "no preview yet";
}

TEST_F(RateSectionTest, ThePlayerShowsAnUpToDatePreviewElseTheFrame)
{
    // 24 scene frames are enough for a real render, and their number comes back below in the
    // expected end time of 24 / fps.
    RateSection* section = showSection(vellora_testing::sceneFrames(files.path() / "frames", 24));
    ASSERT_NE(section, nullptr);
    VideoPreviewControlsViewController& preview = section->videoPreviewControlsViewController();
    VideoPreviewControlsView& controls = preview.controlsView();
    CircularButton& button = controls.previewView();
    VideoPreviewer& previewer = document->videoPreviewer();
    // Without a movie the button offers to make one, and the transport and the time stay out of
    // use.
    ASSERT_TRUE(processEventsUntil([&] { return button.isVisible(); }));
    EXPECT_EQ(button.text(), "Make Preview");
    EXPECT_FALSE(controls.pausePlayButton().isEnabled());
    EXPECT_TRUE(controls.timeTextField().isHidden());

    const QRegularExpression renderingTitle(QStringLiteral("^Rendering : \\d+%$"));
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    // Asserted without polling: the click itself has to start the job. The title with its
    // percentage may come later, so it is waited for.
    ASSERT_TRUE(previewer.isProcessing());
    ASSERT_TRUE(processEventsUntil([&] { return renderingTitle.match(button.text()).hasMatch(); })) << button.text().toStdString();
    // An asset alone does not prove that the view has taken it over; the hidden button does. The
    // render gets an explicit, generous time limit.
    ASSERT_TRUE(processEventsUntil([&] { return previewer.asset() && button.isHidden(); }, 30000));

    // Up to date: the movie plays in the picture, the transport and the time work.
    VideoPreviewEditorView& picture = controls.editorView();
    // The picture and the section's navigation must share the previewer's own asset, so that the
    // keys and the buttons act on the movie shown.
    EXPECT_EQ(picture.shownMovie(), previewer.asset());
    EXPECT_EQ(section->navigablePlayerItem(), previewer.asset());
    EXPECT_TRUE(controls.pausePlayButton().isEnabled());
    EXPECT_TRUE(controls.frameLastButton().isEnabled());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d$")).match(controls.timeTextField().text()).hasMatch())
        << controls.timeTextField().text().toStdString();
    QTest::mouseClick(&controls.frameLastButton(), Qt::LeftButton);
    // The jump to the last frame ends on the event loop; reading the time at once could still give
    // the zero of the start.
    ASSERT_TRUE(processEventsUntil([&] { return controls.timeTextField().text() != "00:00:00:000"; }));
    // The time is the time-lapse's at the chosen rate, not the clock of the
    // movie, which is made at a rate of its own: 24 frames end at 24 / fps s.
    const double fps = timelapse().contentEncoding().fps;
    EXPECT_EQ(controls.timeTextField().text().toStdString(), corvane::hhmmssmsDesc(corvane::timeWithSeconds(24 / fps)).toStdString()) << fps;
    // A double click on the picture toggles playback. The player changes state at once, but the
    // button's image is polled; it names the action on offer, so "pause" stands for a movie that
    // plays.
    QTest::mouseDClick(&picture, Qt::LeftButton, {}, picture.rect().center());
    EXPECT_TRUE(previewer.asset()->isPlaying());
    ASSERT_TRUE(processEventsUntil([&] { return controls.pausePlayButton().property("imageName") == "pause"; }));
    QTest::mouseDClick(&picture, Qt::LeftButton, {}, picture.rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return previewer.asset()->isPaused() && controls.pausePlayButton().property("imageName") == "play"; }));
    // Halfway through, the sun stands in the middle of the sky.
    VideoPreviewSliderView& timeline = controls.sliderView();
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, timeline.rect().center());
    // The click lands on a whole pixel and the movie stops on whole frames, so the position is
    // compared loosely: one of 24 frames is already about 0.04 of the length.
    ASSERT_TRUE(processEventsUntil([&] { return std::abs(timeline.position() - 0.5) < 0.05; }));
    // The predicate is never true, so this only runs the event loop for the given time and lets
    // the view settle before the grab.
    processEventsUntil([] { return false; }, 200);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("rate-preview")).isEmpty());

    // Other pictures put the movie out of date: the frame comes back and the transport stops.
    ImageBlending blending;
    blending.method = ImageBlending::Method::average;
    blending.window = 3;
    timelapse().setImageBlending(blending);
    // Visible is not enough while the button fades in; an alpha of 1 means the fade is over.
    ASSERT_TRUE(processEventsUntil([&] { return picture.showsFrameImage() && button.isVisible() && corvane::alphaValue(button) == 1; }));
    EXPECT_EQ(button.text(), "Make Preview");
    EXPECT_FALSE(controls.pausePlayButton().isEnabled());
    EXPECT_TRUE(controls.timeTextField().isHidden());
    EXPECT_EQ(section->navigablePlayerItem(), nullptr);
    // The grab needs a finished frame, so wait until one is displayed and the queue has no render
    // left.
    ASSERT_TRUE(processEventsUntil([&] { return document->framePlayer().displayedImage().has_value() && !document->framePlayerQueue().isProcessing(); }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("rate-outdated")).isEmpty());
}

// The Make Preview button hides once the movie is made: the keys it held go
// back to the section, so Space plays the preview and the arrows step it
// instead of pressing or moving between section buttons of the toolbar.
// A click gives the button no keys; Tab does, and they come back.
TEST_F(RateSectionTest, AfterMakePreviewTheKeysDriveThePreview)
{
    RateSection* section = showSection(vellora_testing::sceneFrames(files.path() / "frames", 24));
    ASSERT_NE(section, nullptr);
    VideoPreviewControlsView& controls = section->videoPreviewControlsViewController().controlsView();
    CircularButton& button = controls.previewView();
    VideoPreviewer& previewer = document->videoPreviewer();
    QWidget* window = controller().window();
    // Both ways of pressing the button run through the same checks, since a click leaves the focus
    // elsewhere while Tab puts it on the button that is about to hide.
    const struct {
        const char* way;
        std::function<bool()> pressMakePreview;
    } ways[] = {
        {"after-a-click",
            [&] {
                QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
                return true;
            }},
        {"after-tab",
            [&] {
                // The limit of 100 ends the loop when Tab never reaches the button; the focus
                // check after it then fails the test instead of hanging it.
                for (int tabs = 0; QApplication::focusWidget() != &button && tabs < 100; ++tabs) {
                    if (!vellora_testing::pressKey(window, Qt::Key_Tab))
                        return false;
                }
                return QApplication::focusWidget() == &button && vellora_testing::pressKey(window, Qt::Key_Space);
            }},
    };
    for (const auto& [way, pressMakePreview] : ways) {
        SCOPED_TRACE(way);
        // On the second pass the button is on its way back after the blending change that ends the
        // first, so its fade has to finish before it is pressed.
        ASSERT_TRUE(processEventsUntil([&] { return button.isVisible() && corvane::alphaValue(button) == 1; }));
        ASSERT_TRUE(pressMakePreview());
        ASSERT_TRUE(processEventsUntil([&] { return previewer.asset() && !previewer.isProcessing() && button.isHidden(); }, 30000));
        QCoreApplication::processEvents();

        ASSERT_TRUE(vellora_testing::pressKey(window, Qt::Key_Space));
        // The result is kept, not asserted at once, so that the section is checked first. If Space
        // pressed a toolbar button, the failure then names the changed section and not merely a
        // movie that does not play.
        const bool playing = processEventsUntil([&] { return previewer.asset()->isPlaying(); }, 1000);
        ASSERT_EQ(content(), section) << "the section stays";
        ASSERT_TRUE(playing);
        ASSERT_TRUE(processEventsUntil([&] { return controls.pausePlayButton().property("imageName") == "pause"; }));
        EXPECT_FALSE(vellora_testing::saveWindowGrab(window, QStringLiteral("rate-preview-playing-from-space-%1").arg(QLatin1String(way))).isEmpty());
        ASSERT_TRUE(vellora_testing::pressKey(window, Qt::Key_Space));
        EXPECT_TRUE(processEventsUntil([&] { return previewer.asset()->isPaused(); }));

        // Starting at the clip's beginning leaves room for a step forward. The seek must have
        // landed first, or its late arrival could be taken for the effect of the arrow key.
        const platform::MediaTime start = previewer.asset()->clipStart();
        previewer.asset()->seekToClipStart();
        ASSERT_TRUE(processEventsUntil([&] { return previewer.asset()->currentTime() == start; }));
        ASSERT_TRUE(vellora_testing::pressKey(window, Qt::Key_Right));
        EXPECT_TRUE(processEventsUntil([&] { return previewer.asset()->currentTime() > start; }));
        EXPECT_EQ(content(), section);

        // Other pictures put the movie out of date, and Make Preview comes back.
        ImageBlending blending = timelapse().imageBlending();
        blending.method = ImageBlending::Method::average;
        // The method is already average on the second pass, so the growing window is what makes
        // each blending differ from the one before and the movie out of date.
        blending.window += 2;
        timelapse().setImageBlending(blending);
    }
}

TEST_F(RateSectionTest, TheFrameAndThePreviewHaveTheOutputsProportionsWhereverTheUserComesFrom)
{
    // As after a relaunch: the 16:9 crop is there before the 3:2 frames, and
    // the section comes straight after the welcome section's unedited frame.
    ImageTransform transform;
    transform.cropRatio = ImageTransform::CropRatio::ratio16w9h;
    // The unit rectangle stands for the whole frame. On 600 x 400 frames a 16:9 output keeps the
    // width and cuts the height to 337.5, so a missed crop shows up as 1.5 instead of about 1.78.
    transform.cropRegion = platform::Rect(0, 0, 1, 1);
    timelapse().setImageTransform(transform);
    RateSection* section = showSection(vellora_testing::sceneFrames(files.path() / "frames", 12, QSize(600, 400)));
    ASSERT_NE(section, nullptr);
    VideoPreviewControlsView& controls = section->videoPreviewControlsViewController().controlsView();
    VideoPreviewEditorView& picture = controls.editorView();
    const auto ratioOf = [](double width, double height) { return width / height; };
    const double output = 16.0 / 9;
    // Without an image the ratio counts as 0, which cannot match the output, so the wait goes on
    // and the message still has a number to print.
    const auto shownRatio = [&] {
        const auto& image = document->framePlayer().displayedImage();
        return image ? ratioOf(image->width(), image->height()) : 0.0;
    };
    ASSERT_TRUE(processEventsUntil([&] { return std::abs(shownRatio() - output) < 0.01 && !document->framePlayerQueue().isProcessing(); }))
        << "the frame is drawn at " << shownRatio();
    processEventsUntil([] { return false; }, 100);
    // The rectangle on screen is measured separately from the image: a right frame could still be
    // drawn stretched into a wrong rectangle.
    EXPECT_NEAR(ratioOf(picture.contentRect().width(), picture.contentRect().height()), output, 0.02);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("rate-cropped-frame")).isEmpty());

    // The movie has the frame's proportions: it fills the picture whole, nothing cut.
    CircularButton& button = controls.previewView();
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    VideoPreviewer& previewer = document->videoPreviewer();
    ASSERT_TRUE(processEventsUntil([&] { return previewer.asset() && button.isHidden(); }, 30000));
    // The asset can be there before its player has a frame, and the proportions of the movie can
    // only be read from a frame.
    ASSERT_TRUE(processEventsUntil([&] {
        const auto& item = previewer.asset()->avPlayer().currentItem();
        return item && item->currentFrame();
    }));
    const auto movieFrame = previewer.asset()->avPlayer().currentItem()->currentFrame();
    // Both sides are measured, movie against picture, so they must agree with each other and not
    // just each come near 16:9.
    EXPECT_NEAR(ratioOf(movieFrame->width(), movieFrame->height()), ratioOf(picture.contentRect().width(), picture.contentRect().height()), 0.02);
    processEventsUntil([] { return false; }, 200);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("rate-cropped-preview")).isEmpty());
}

} // namespace
