/*
 * Drives the application from its welcome section to an exported movie with clicks, keys and
 * drags, then checks what a user and other programs would see. The fixture's helpers find widgets
 * by their localized accessible names, act on them, and poll the event loop until the result
 * shows, since the windows answer in their own time. One long test walks through the sections in
 * order, each step building on the state the last one left, then relaunches and compares the movie
 * with one made by a separate export program. A second test exports with an unreadable photo still
 * listed and reads the failure from the captured log. Both need the private session bus to be
 * started before anything else touches a bus, which SetUp takes care of.
 */
#include "RoadFixture.h"

#include "Vellora/app/views/chart/LuminanceChartView.h"
#include "Vellora/app/views/frames/FrameSetView.h"
#include "Vellora/app/views/player/CropFramePlayerEditorToolView.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/preview/VideoPreviewEditorView.h"
#include "Vellora/app/views/sidebar/SidebarCheckView.h"
#include "Vellora/model/TextLocalizer.h"

#include "testing/FileManagerService.h"
#include "testing/MovieProbe.h"
#include "testing/PrivateSessionBus.h"

#include "Platform/appkit/Sheet.h"

#include <QtTest/QTest>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>

#include <algorithm>
#include <cstdio>
#include <fstream>

using vellora::DocumentContentSection;
using vellora::TextLocalizer;
using vellora_testing::choosePopUpItem;
using vellora_testing::processEventsUntil;

namespace {

// A process of its own where tests share one: the private session bus, on
// which the file manager answers, must be the first bus the process connects to.
class RoadOwnProcessTest : public vellora_testing::RoadFixture {
protected:
    // Opens the folder from the welcome section through the import panel.
    void openFolderFromWelcome(const std::filesystem::path& folder)
    {
        // An ASSERT inside a helper ends that helper alone, not the test that called it. The tests
        // therefore check for the section or rows they expect right after such a call.
        ASSERT_TRUE(click(TextLocalizer::localize("WelcomeContentOpenFolderButton")));
        // The import panel is a sheet attached to the document window. The cast gives null both
        // when no sheet is attached and when it is another kind of widget, so one check covers
        // both.
        auto* panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(documentWindow()));
        ASSERT_TRUE(panel);
        ASSERT_TRUE(chooseFolder(*panel, folder));
    }

    // Looks the list up afresh at each call, so that a pointer isn't kept across a change of
    // section or a switch to the grid.
    QTableView* framesList() { return control<QTableView>(TextLocalizer::localize("FramesListTitle")); }

    // Clicks the list's row of the file, with the modifiers given.
    void clickFrame(const QString& fileName, Qt::KeyboardModifiers modifiers = {})
    {
        // The text must match in full, so "IMG_0024" doesn't pick the row of "IMG_0024a". File
        // names are shown without their extension.
        QTableView* list = framesList();
        ASSERT_TRUE(list);
        std::optional<QModelIndex> at;
        // Tries every cell column by column, so the test doesn't depend on which column holds the
        // name. The inner break leaves the rows, and the `!at` condition then ends the columns.
        for (int column = 0; column < list->model()->columnCount() && !at; ++column) {
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, column);
                if (index.data().toString() == fileName) {
                    at = index;
                    break;
                }
            }
        }
        ASSERT_TRUE(at) << fileName.toStdString();
        // The cell is scrolled into view first because visualRect is in viewport coordinates, and
        // a row outside the viewport couldn't be hit by a click. For the same reason the click
        // goes to the viewport and not to the table itself.
        list->scrollTo(*at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(*at).center());
    }
    // The position in the crop tool's widget of a point in its unflipped drawing coordinates.
    static QPoint onScreen(const QWidget* tool, double x, double y) { return QPoint(int(x), tool->height() - int(y)); }

    // Moves in four equal steps between press and release, so the widget sees a real drag and not
    // a single jump. For a drag 60 to the right the moves land at 15, 30, 45 and 60, the last one
    // on the end point before the button is let go.
    static void drag(QWidget* widget, QPoint from, QPoint to)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(widget, from + (to - from) * step / 4);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }

    // The adjustment panel whose title is shown as `title`.
    QWidget* adjustmentPanel(const QString& title)
    {
        // The title is a button placed directly in its panel, so its parent is the panel. Callers
        // pass that panel as the scope of later searches, which keeps a control of the same name
        // in another panel from counting as a second match.
        auto* titleButton = control<QPushButton>(title);
        return titleButton ? titleButton->parentWidget() : nullptr;
    }

    // Makes a keyframe of the panel at the player's frame and moves its slider
    // with a key; gives the value the read-out then shows, empty when it failed.
    QString setKeyframe(QWidget* panel, Qt::Key key, int presses)
    {
        // This helper returns a value, and Google Test's ASSERT macros work only in functions
        // returning void. Failures are therefore told by an empty string, which the caller asserts
        // on.
        auto* keyframe = control<QCheckBox>(TextLocalizer::localize("AdjustmentKeyframeSwitchToolTip"), panel);
        if (!keyframe)
            return {};
        // A click toggles the switch, so one that is already on is left alone; clicking it would
        // turn it off.
        if (!keyframe->isChecked())
            QTest::mouseClick(keyframe, Qt::LeftButton, {}, QPoint(keyframe->width() / 2, keyframe->height() / 2));
        // The slider and its read-out share one accessible name and are told apart by widget type.
        auto* slider = control<QSlider>(TextLocalizer::localize("ProfileKeyEV"), panel);
        auto* readout = control<QLabel>(TextLocalizer::localize("ProfileKeyEV"), panel);
        // The panel opens with an animation.
        if (!slider || !readout || !processEventsUntil([&] { return keyframe->isChecked() && slider->isEnabled() && slider->visibleRegion() == slider->rect(); }))
            return {};
        // The old text is kept before the keys are sent, since a change from it is the sign that
        // the slider's new value has reached the read-out.
        const QString before = readout->text();
        slider->setFocus();
        for (int press = 0; press < presses; ++press)
            QTest::keyClick(slider, key);
        if (!processEventsUntil([&] { return readout->text() != before; }))
            return {};
        return readout->text();
    }

    // Clicks a transport button of the player and waits for the frame it shows.
    bool showFrame(const QString& button, const QString& frames)
    {
        // The label is found before the click, so a missing player fails here and not after a
        // wait. It reads "position / count", for example "1 / 48".
        auto* shown = control<QLabel>(TextLocalizer::localize("FramePlayerFramesToolTip"));
        if (!shown || !click(button))
            return false;
        if (processEventsUntil([&] { return shown->text() == frames; }))
            return true;
        // The failure is added here because the caller sees only false; the message tells which
        // frame the player stopped at.
        ADD_FAILURE() << "the player shows " << shown->text().toStdString() << ", not " << frames.toStdString();
        return false;
    }

    // The profiles sheet once it shows.
    QWidget* profileWindow()
    {
        // The sheet is a window of its own, so it is looked for among the application's top-level
        // widgets by its title, again on each pass until it is visible. Null comes back when the
        // wait runs out.
        QWidget* shown = nullptr;
        processEventsUntil([&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->windowTitle() == TextLocalizer::localize("ProfileWindowTitle"))
                    shown = window;
            }
            return shown != nullptr;
        });
        return shown;
    }

    // Opens the button's menu with a click and clicks the item of that title in it.
    static bool clickMenuItem(QPushButton* button, const QString& title)
    {
        if (!button)
            return false;
        bool clicked = false;
        // A menu that runs its own event loop keeps the click further down from returning until it
        // closes. The work on the menu is therefore queued first, so that it runs from inside that
        // loop.
        QTimer::singleShot(0, [&] {
            processEventsUntil([] { return QApplication::activePopupWidget() != nullptr; });
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* item : menu->actions()) {
                if (item->text() == title && item->isEnabled()) {
                    // The item is clicked at its drawn place in the menu, as a user would, and not
                    // triggered through its action. A disabled item counts as not found.
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                    clicked = true;
                    return;
                }
            }
            // Without the wanted item the menu is closed by hand; left open, it could hold the
            // click that opened it forever.
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // Waits for both the item's click and the end of the popup, so the next step doesn't send
        // its events while the menu is still up.
        processEventsUntil([&] { return clicked && !QApplication::activePopupWidget(); });
        return clicked;
    }

    // Whether a shown label of the window reads `text`, within the time given.
    bool showsText(const QString& text, int timeoutMs = 5000)
    {
        return processEventsUntil(
            [&] {
                // The labels are gathered again on each pass, because a section may create or
                // replace them while the export runs. Hidden labels are passed over, so the text
                // of a section that isn't shown doesn't count.
                const auto labels = documentWindow()->findChildren<QLabel*>();
                return std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->isVisible() && label->text() == text; });
            },
            timeoutMs);
    }

    // An H.264 movie in mp4 at 1080p, as the export form offers them.
    void chooseMovieSettings()
    {
        // The content is picked by its localized title, the other three by literal text that must
        // equal the item's title. checkMovie relies on these choices: it expects h264 at 1920 by
        // 1080.
        ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("ExportContentContentLabel")), TextLocalizer::localize("TimelapseExportContentVideo")));
        ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("ExportContentVideoTypeLabel")), QStringLiteral("MP4")));
        ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("ExportContentCodecLabel")), QStringLiteral("H264")));
        ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("ExportContentResolutionLabel")), QStringLiteral("1080p - (1920 x 1080)")));
    }

    // Answers the destination panel with the folder.
    void chooseDestination(const std::filesystem::path& folder)
    {
        // The panel may need a moment to come up after its button is clicked, so it is polled for
        // until it is both attached and visible before a path is typed into it.
        QFileDialog* panel = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(documentWindow()));
            return panel && panel->isVisible();
        }));
        ASSERT_TRUE(chooseFolder(*panel, folder));
    }

    // Checks the movie's codec, size, rate, colour tags and frame count as ffprobe reports them,
    // and prints them for the test's log.
    void checkMovie(const std::filesystem::path& movie);
    // Has the export program render the same photos with the same settings, then compares the
    // first frames. It reads the state files of the application's windows, so it must come after a
    // quit has written them.
    void compareWithExportBench(const std::filesystem::path& movie);

    // Runs before each test. When the bus can't be started, the skip leaves SetUp at once and the
    // test body isn't run, so a machine without a bus reports a skip and not a failure.
    void SetUp() override
    {
        const auto failure = vellora_testing::startPrivateSessionBus(false);
        if (!failure.empty())
            GTEST_SKIP() << failure;
        // Created once the bus is up, as it has to answer on that bus. Its list of shown items is
        // how the test learns that the application asked for the movie to be revealed.
        fileManager = std::make_unique<vellora_testing::FileManagerService>(QStringLiteral("road-file-manager"));
    }

    // Held by pointer because it can't be built with the fixture itself, only after the bus has
    // started in SetUp.
    std::unique_ptr<vellora_testing::FileManagerService> fileManager;
};

// The first frame of a movie as 8-bit RGB, decoded by ffmpeg; empty when it cannot be.
QByteArray firstFrame(const std::filesystem::path& movie)
{
    // ffmpeg writes the raw pixels to its standard output, three bytes each and without a header,
    // so the size of the result is width times height times three.
    QProcess decoder;
    decoder.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), QString::fromStdString(movie.string()),
                                             QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                                             QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), QStringLiteral("-")});
    // An ffmpeg that is missing, takes longer than a minute or ends with an error gives an empty
    // array; the caller's size check turns that into a failure.
    if (!decoder.waitForFinished(60000) || decoder.exitCode() != 0)
        return {};
    return decoder.readAllStandardOutput();
}

void RoadOwnProcessTest::checkMovie(const std::filesystem::path& movie)
{
    // Fields are read with a default, so one that is missing fails its comparison and the
    // remaining checks still run, where a plain lookup could throw or assert.
    const auto probed = probeMovie(movie);
    ASSERT_TRUE(probed.contains("streams") && !probed["streams"].empty()) << "ffprobe reads the movie";
    const auto& video = probed["streams"][0];
    EXPECT_EQ(video.value("codec_name", ""), "h264");
    EXPECT_EQ(video.value("width", 0), 1920);
    EXPECT_EQ(video.value("height", 0), 1080);
    // ffprobe gives the rate as a fraction in text, so 24 frames a second reads "24/1".
    EXPECT_EQ(video.value("r_frame_rate", ""), "24/1");
    for (const char* tag : {"color_primaries", "color_transfer", "color_space"})
        EXPECT_EQ(video.value(tag, ""), "bt709") << tag;
    // Entries of other media types are left out of the count. 48 is what remains of the 50 listed
    // files once the two unreadable ones are removed.
    const auto frames = std::count_if(probed["frames"].begin(), probed["frames"].end(),
                                      [](const nlohmann::json& frame) { return frame.value("media_type", "") == "video"; });
    EXPECT_EQ(frames, 48);
    std::printf("movie: %s %dx%d, %ld frames at %s fps, %s/%s/%s\n", video.value("codec_name", "").c_str(), video.value("width", 0),
                video.value("height", 0), static_cast<long>(frames), video.value("r_frame_rate", "").c_str(), video.value("color_primaries", "").c_str(),
                video.value("color_transfer", "").c_str(), video.value("color_space", "").c_str());
}

void RoadOwnProcessTest::compareWithExportBench(const std::filesystem::path& movie)
{
    // The settings the window saved when the application quit.
    nlohmann::json state;
    // With exceptions turned off, a file that isn't valid JSON gives a discarded value, which
    // contains neither key and so fails the next check. Each entry replaces the one before, so
    // this suits a folder that holds the state of one window.
    for (const auto& entry : std::filesystem::directory_iterator(windowsFolder().toStdString()))
        state = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
    ASSERT_TRUE(state.contains("Edition") && state.contains("Export"));
    const auto bench = files.path() / "bench";
    std::filesystem::create_directories(bench / "photos");
    std::filesystem::create_directories(bench / "out");
    // Only the readable photos are copied, as the window had dropped the other two before it
    // exported.
    for (const auto& photo : photos())
        std::filesystem::copy_file(photo, bench / "photos" / photo.filename());
    // The export settings are taken over whole, and only the destination and the file name differ.
    // Both movies are thus made with the same settings, and the second one lands at out/bench.mp4,
    // where it is read below.
    auto exportSettings = state["Export"];
    exportSettings["destination_url"] = QUrl::fromLocalFile(QString::fromStdString((bench / "out").string())).toString().toStdString();
    exportSettings["filename"] = "bench";
    std::ofstream(bench / "edition.json") << state["Edition"].dump();
    std::ofstream(bench / "export.json") << exportSettings.dump();

    QProcess exportBench;
    exportBench.start(QStringLiteral(VELLORA_EXPORT_BENCH_PATH),
                      {QString::fromStdString((bench / "photos").string()), QStringLiteral("--edition"), QString::fromStdString((bench / "edition.json").string()),
                       QStringLiteral("--export"), QString::fromStdString((bench / "export.json").string())});
    // Rendering the whole sequence may take long, so the program gets up to five minutes.
    ASSERT_TRUE(exportBench.waitForFinished(300000));
    ASSERT_EQ(exportBench.exitCode(), 0) << exportBench.readAllStandardError().toStdString();

    const QByteArray ours = firstFrame(movie);
    const QByteArray theirs = firstFrame(bench / "out" / "bench.mp4");
    // A 1080p frame in RGB is 1920 * 1080 * 3 = 6,220,800 bytes. Checking both sizes first catches
    // a failed decode, keeps the loop inside both arrays and keeps the mean from dividing by zero.
    ASSERT_EQ(ours.size(), 1920 * 1080 * 3);
    ASSERT_EQ(theirs.size(), ours.size());
    double difference = 0;
    // QByteArray holds chars, which may be signed, so each goes through quint8 first. A byte of
    // 200 could otherwise read as -56, and its distance from 100 would come out as 156 and not
    // 100.
    for (qsizetype at = 0; at < ours.size(); ++at)
        difference += std::abs(int(quint8(ours[at])) - int(quint8(theirs[at])));
    const double mean = difference / static_cast<double>(ours.size());
    std::printf("first frame against export_bench: mean difference %.3f / 255\n", mean);
    // The frames needn't match byte for byte: on average a colour value may be off by up to 2 of
    // 255.
    EXPECT_LE(mean, 2.0);
}

TEST_F(RoadOwnProcessTest, AFolderBecomesADeflickeredMovieThroughTheWindow)
{
    const auto folder = makeRoadFolder("Harbour at dusk");

    // 1. Launch: the welcome section; the folder is opened through the import panel.
    launch();
    // No section stands for the welcome section, which is what a launch without saved windows
    // shows.
    ASSERT_TRUE(waitForSection(std::nullopt));
    grabStep(QStringLiteral("1-welcome"));
    openFolderFromWelcome(folder);

    // 2. Frames: every file by its name, no picture for the unreadable two.
    ASSERT_TRUE(waitForSection(DocumentContentSection::frames));
    // 48 photos, the truncated JPEG and the text file make 50 rows; the list takes in every file,
    // readable or not.
    ASSERT_TRUE(processEventsUntil([&] { return framesList() && framesList()->model()->rowCount() == 50; }, 20000));
    auto* preview = control<vellora::FrameSetView>(TextLocalizer::localize("FramesContentPreviewTitle"));
    auto* resolution = control<QLabel>(TextLocalizer::localize("FramesContentResolutionTitle"));
    ASSERT_TRUE(preview && resolution);
    clickFrame(QStringLiteral("IMG_0023"));
    EXPECT_TRUE(processEventsUntil([&] { return preview->image().has_value(); }, 20000)) << "a photo shows";
    EXPECT_EQ(resolution->text(), QStringLiteral("960 x 640"));
    grabStep(QStringLiteral("2-frames"));
    clickFrame(QStringLiteral("IMG_0024a"));
    // The photo before was showing, so an empty preview here proves that the selection was taken
    // up and the old picture cleared.
    EXPECT_TRUE(processEventsUntil([&] { return !preview->image().has_value(); }, 20000)) << "the truncated photo shows nothing";
    clickFrame(QStringLiteral("IMG_0036 notes"));
    // The preview is already empty from the truncated photo and would pass at once, so the wait is
    // on the resolution, which reads "-" for a file that isn't a picture.
    EXPECT_TRUE(processEventsUntil([&] { return resolution->text() == QStringLiteral("-"); }, 20000));
    EXPECT_FALSE(preview->image().has_value());
    grabStep(QStringLiteral("2-frames-unreadable"));

    // The grid and back; the unreadable two removed with the delete key; undo, redo.
    ASSERT_TRUE(click(TextLocalizer::localize("FramesContentDisplaysAsGridToolTip")));
    ASSERT_TRUE(control<QAbstractItemView>(TextLocalizer::localize("FramesGridTitle")));
    // The list fades out as the grid comes.
    EXPECT_TRUE(processEventsUntil([&] {
        // The lists are searched directly because framesList() notes a failure when no list is
        // shown, and here that is the wanted outcome.
        const auto lists = documentWindow()->findChildren<QTableView*>();
        return std::none_of(lists.begin(), lists.end(), [](const QTableView* list) { return list->isVisible(); });
    }));
    grabStep(QStringLiteral("2-frames-grid"));
    // The same button switches back from the grid to the list.
    ASSERT_TRUE(click(TextLocalizer::localize("FramesContentDisplaysAsGridToolTip")));
    ASSERT_TRUE(framesList());
    clickFrame(QStringLiteral("IMG_0024a"));
    // Control adds this row to the selection, so the delete key takes both files in one go.
    clickFrame(QStringLiteral("IMG_0036 notes"), Qt::ControlModifier);
    QTest::keyClick(framesList(), Qt::Key_Delete);
    EXPECT_TRUE(processEventsUntil([&] { return framesList()->model()->rowCount() == 48; }));
    QTest::keyClick(documentWindow(), Qt::Key_Z, Qt::ControlModifier);
    // One undo restores both rows, 48 to 50, so the removal of two files is a single step in the
    // history. The redo then takes them out again, and the later steps count on 48 frames.
    EXPECT_TRUE(processEventsUntil([&] { return framesList()->model()->rowCount() == 50; })) << "undo brings them back";
    QTest::keyClick(documentWindow(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(processEventsUntil([&] { return framesList()->model()->rowCount() == 48; }));
    clickFrame(QStringLiteral("IMG_0001"));
    grabStep(QStringLiteral("2-frames-removed"));

    // 3. Transforms: the 16:9 ratio, then the crop made smaller and moved by dragging it.
    ASSERT_TRUE(click(TextLocalizer::localize("FramesContentContinueButtonTitle")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::transforms));
    ASSERT_TRUE(click(TextLocalizer::localize("ProfileKeyRatio16w9h")));
    auto* crop = control<vellora::CropFramePlayerEditorToolView>(TextLocalizer::localize("FramePlayerCropToolTip"));
    ASSERT_TRUE(crop);
    // The crop rectangle is optional and is dereferenced from here on, so the tool must show a
    // crop first.
    ASSERT_TRUE(processEventsUntil([&] { return crop->showsCrop(); }));
    const auto whole = *crop->displayedCropRect();
    // Takes the corner at the largest x and smallest y, the lower right one on screen, and pulls
    // it inwards by 30% of each side. That would leave about 70% of the width; the check asks for
    // less than 80%, which leaves room for rounding and for the ratio being kept.
    drag(crop, onScreen(crop, whole.maxX(), whole.minY()), onScreen(crop, whole.maxX() - whole.width() * 0.3, whole.minY() + whole.height() * 0.3));
    ASSERT_TRUE(processEventsUntil([&] { return crop->displayedCropRect()->width() < whole.width() * 0.8; })) << "the corner drag made the crop smaller";
    const auto smaller = *crop->displayedCropRect();
    // A press in the middle moves the crop where a press on the corner resized it. The drag goes
    // 60 to the right, and the check asks for more than 40.
    drag(crop, onScreen(crop, smaller.midX(), smaller.midY()), onScreen(crop, smaller.midX() + 60, smaller.midY() - 30));
    ASSERT_TRUE(processEventsUntil([&] { return crop->displayedCropRect()->minX() > smaller.minX() + 40; })) << "the crop moved with the drag";
    // 16:9 is about 1.778, so after both drags the ratio must lie between about 1.758 and 1.798.
    EXPECT_NEAR(crop->displayedCropRect()->width() / crop->displayedCropRect()->height(), 16.0 / 9.0, 0.02);
    // The check mark beside the ratio's title.
    auto* ratio = qobject_cast<vellora::SidebarCheckView*>(control<QAbstractButton>(TextLocalizer::localize("ProfileKeyRatio16w9h"))->parentWidget());
    ASSERT_TRUE(ratio);
    EXPECT_TRUE(processEventsUntil([&] { return ratio->isChecked(); })) << "the ratio stays marked as chosen";
    grabStep(QStringLiteral("3-transforms"));

    // 4. Adjustments: exposure keyframes at the first and the last frame.
    ASSERT_TRUE(click(TextLocalizer::localize("TransformsContinueButton")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::adjustments));
    QWidget* exposure = adjustmentPanel(TextLocalizer::localize("ProfileHeaderExposureAdjust"));
    ASSERT_TRUE(exposure);
    ASSERT_TRUE(showFrame(TextLocalizer::localize("FramePlayerFirstFrameToolTip"), QStringLiteral("1 / 48")));
    // Up twice here and down once at the last frame give the two keyframes different values. Had
    // they been equal, the check after the relaunch couldn't tell one keyframe from the other.
    const QString firstExposure = setKeyframe(exposure, Qt::Key_PageUp, 2);
    ASSERT_FALSE(firstExposure.isEmpty());
    ASSERT_TRUE(showFrame(TextLocalizer::localize("FramePlayerLastFrameToolTip"), QStringLiteral("48 / 48")));
    const QString lastExposure = setKeyframe(exposure, Qt::Key_PageDown, 1);
    ASSERT_FALSE(lastExposure.isEmpty());
    EXPECT_NE(firstExposure, lastExposure);
    grabStep(QStringLiteral("4-adjustments"));

    // 5. Blending: luminance deflicker in two passes, its chart, an average blend of three.
    ASSERT_TRUE(click(TextLocalizer::localize("AdjustmentsContinueButton")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::blending));
    ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("BlendingContentDeflickeringMethodTitle")), TextLocalizer::localize("ProfileKeyDEFLuminance")));
    ASSERT_TRUE(typeText(control<QLineEdit>(TextLocalizer::localize("BlendingContentDeflickeringPassesTitle")), QStringLiteral("2")));
    ASSERT_TRUE(click(TextLocalizer::localize("BlendingContentGenerateChartTitle")));
    auto* chart = control<vellora::LuminanceChartView>(TextLocalizer::localize("BlendingContentChartTitle"));
    ASSERT_TRUE(chart);
    // The chart is done when it has one original and one expected value for each of the 48 frames.
    ASSERT_TRUE(processEventsUntil([&] { return chart->originalLuminances().size() == 48 && chart->expectedLuminances().size() == 48; }, 60000));
    ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("BlendingContentBlendingMethodTitle")), TextLocalizer::localize("ProfileKeyAverage")));
    ASSERT_TRUE(typeText(control<QLineEdit>(TextLocalizer::localize("BlendingContentBlendingWindowTitle")), QStringLiteral("3")));
    // The condition is never true, so this simply runs the event loop for 300 ms and lets the
    // window settle before the grab.
    processEventsUntil([] { return false; }, 300);
    grabStep(QStringLiteral("5-blending"));

    // 6. Rate: 24 frames a second; the preview made and played for a second.
    ASSERT_TRUE(click(TextLocalizer::localize("BlendingContinueButton")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::preview));
    ASSERT_TRUE(typeText(control<QLineEdit>(TextLocalizer::localize("RateContentFramesPerSecondTitle")), QStringLiteral("24")));
    ASSERT_TRUE(click(TextLocalizer::localize("RateContentGenerateVideoTitle")));
    auto* picture = control<vellora::VideoPreviewEditorView>(TextLocalizer::localize("RateContentPreviewPictureToolTip"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(processEventsUntil([&] { return picture->shownMovie() != nullptr; }, 120000)) << "the preview is made";
    auto* time = control<QLabel>(TextLocalizer::localize("RateContentPreviewTimeToolTip"));
    // The time is read before playing starts, as a change from this text is the proof that the
    // preview runs.
    const QString start = time->text();
    QTest::mouseDClick(picture, Qt::LeftButton, {}, picture->rect().center());
    // A slow machine may take a while to show the first frames; then it plays for a second.
    EXPECT_TRUE(processEventsUntil([&] { return time->text() != start; }, 30000)) << "the preview played";
    processEventsUntil([] { return false; }, 1000);
    grabStep(QStringLiteral("6-rate"));
    QTest::mouseDClick(picture, Qt::LeftButton, {}, picture->rect().center());

    // 7. Profiles: the settings saved as a profile; the exposure changed; the profile used again.
    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarProfileToolTip")));
    QWidget* profiles = profileWindow();
    ASSERT_TRUE(profiles);
    ASSERT_TRUE(clickMenuItem(control<QPushButton>(TextLocalizer::localize("ProfileWindowEditButton"), profiles), TextLocalizer::localize("ProfileWindowSaveMenuItem")));
    auto* saved = control<QAbstractItemView>(TextLocalizer::localize("ProfileWindowListTitle"), profiles);
    // Exactly one row is expected, so the test counts on starting with no saved profiles.
    ASSERT_TRUE(processEventsUntil([&] { return saved->model()->rowCount() == 1; }));
    grabStep(QStringLiteral("7-profile-saved"), profiles);
    ASSERT_TRUE(click(TextLocalizer::localize("ProfileWindowCloseButton"), profiles));
    ASSERT_TRUE(processEventsUntil([&] { return !profiles->isVisible(); }));
    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarAdjustmentsSectionTitle")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::adjustments));
    exposure = adjustmentPanel(TextLocalizer::localize("ProfileHeaderExposureAdjust"));
    ASSERT_TRUE(showFrame(TextLocalizer::localize("FramePlayerFirstFrameToolTip"), QStringLiteral("1 / 48")));
    // The read-out follows the player's frame, so the first frame is shown again and its saved
    // value awaited before the exposure is changed. Otherwise the change could be mistaken for the
    // value still arriving.
    ASSERT_TRUE(processEventsUntil([&] { return control<QLabel>(TextLocalizer::localize("ProfileKeyEV"), exposure)->text() == firstExposure; }))
        << control<QLabel>(TextLocalizer::localize("ProfileKeyEV"), exposure)->text().toStdString() << " shown for " << firstExposure.toStdString();
    QTest::keyClick(control<QSlider>(TextLocalizer::localize("ProfileKeyEV"), exposure), Qt::Key_PageUp);
    EXPECT_TRUE(processEventsUntil([&] { return control<QLabel>(TextLocalizer::localize("ProfileKeyEV"), exposure)->text() != firstExposure; }));
    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarProfileToolTip")));
    profiles = profileWindow();
    ASSERT_TRUE(profiles);
    saved = control<QAbstractItemView>(TextLocalizer::localize("ProfileWindowListTitle"), profiles);
    // The dialog was closed and opened again, so the profile has to be selected anew; as the only
    // one, it is row 0.
    QTest::mouseClick(saved->viewport(), Qt::LeftButton, {}, saved->visualRect(saved->model()->index(0, 0)).center());
    grabStep(QStringLiteral("7-profile-chosen"), profiles);
    ASSERT_TRUE(click(TextLocalizer::localize("ProfileWindowUseButton"), profiles));
    ASSERT_TRUE(processEventsUntil([&] { return !profiles->isVisible(); }));
    // The read-out was seen to differ from the saved value just before, so its return can only
    // come from using the profile.
    EXPECT_TRUE(processEventsUntil([&] { return control<QLabel>(TextLocalizer::localize("ProfileKeyEV"), exposure)->text() == firstExposure; }))
        << "the profile brought the saved exposure back";
    grabStep(QStringLiteral("7-profile-used"));

    // 8. Export: an H.264 movie in mp4 at 1080p, to a folder chosen in the panel; then revealed.
    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarExportSectionTitle")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::export_));
    const auto movies = files.path() / "Movies";
    std::filesystem::create_directories(movies);
    chooseMovieSettings();
    ASSERT_TRUE(click(TextLocalizer::localize("ExportContentChooseDestinationButton")));
    chooseDestination(movies);
    ASSERT_TRUE(click(TextLocalizer::localize("ExportContentExportButton")));
    ASSERT_TRUE(showsText(TextLocalizer::localize("ExportContentCompletedSubline"), 120000)) << "the export completes";
    grabStep(QStringLiteral("8-export"));
    ASSERT_TRUE(click(TextLocalizer::localize("ExportContentShowInFinderButton")));
    // No file name is entered in the form; the movie takes the name of the photo folder.
    const auto movie = movies / "Harbour at dusk.mp4";
    ASSERT_TRUE(std::filesystem::exists(movie));
    EXPECT_TRUE(processEventsUntil([&] { return !fileManager->shownItems().empty(); }));
    // EXPECT lets the test go on after a failure, so the list is checked again before its first
    // entry is read.
    if (!fileManager->shownItems().empty()) {
        // The file manager is handed a fully encoded URL, in which the spaces of the name read
        // %20.
        EXPECT_EQ(fileManager->shownItems().front(), QStringList{QUrl::fromLocalFile(QString::fromStdString(movie.string())).toString(QUrl::FullyEncoded)});
    }
    checkMovie(movie);

    // 9. Quit and launch again: the window comes back with its frames, section and keyframes.
    quitAndRelaunch();
    ASSERT_EQ(documents().size(), 1u);
    // Export was the section on screen at the quit, so the relaunched window must open there and
    // not at the welcome section.
    ASSERT_TRUE(waitForSection(DocumentContentSection::export_)) << "the section comes back";
    grabStep(QStringLiteral("9-relaunched"));
    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarFramesSectionTitle")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::frames));
    // 48 rows and not 50 show that the removal of the two files was saved too.
    ASSERT_TRUE(processEventsUntil([&] { return framesList() && framesList()->model()->rowCount() == 48; }, 20000));
    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarAdjustmentsSectionTitle")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::adjustments));
    exposure = adjustmentPanel(TextLocalizer::localize("ProfileHeaderExposureAdjust"));
    auto* keyframe = control<QCheckBox>(TextLocalizer::localize("AdjustmentKeyframeSwitchToolTip"), exposure);
    ASSERT_TRUE(showFrame(TextLocalizer::localize("FramePlayerFirstFrameToolTip"), QStringLiteral("1 / 48")));
    // Both conditions matter: the read-out alone could show the right value at a frame without a
    // keyframe of its own.
    EXPECT_TRUE(processEventsUntil([&] { return keyframe->isChecked() && control<QLabel>(TextLocalizer::localize("ProfileKeyEV"), exposure)->text() == firstExposure; }));
    ASSERT_TRUE(showFrame(TextLocalizer::localize("FramePlayerLastFrameToolTip"), QStringLiteral("48 / 48")));
    EXPECT_TRUE(processEventsUntil([&] { return keyframe->isChecked() && control<QLabel>(TextLocalizer::localize("ProfileKeyEV"), exposure)->text() == lastExposure; }));
    grabStep(QStringLiteral("9-relaunched-keyframes"));

    // Comes last because it needs the settings written by the quit above.
    compareWithExportBench(movie);
}

// What the application writes to its log, while a test runs.
class Diagnostics {
public:
    // From here on messages go to the list and not to the handler before, which is kept so that it
    // can be put back.
    Diagnostics() { previous = qInstallMessageHandler(&Diagnostics::record); }
    ~Diagnostics()
    {
        // The handler is put back before the list is cleared, so a message logged in between
        // doesn't stay behind for the next test.
        qInstallMessageHandler(previous);
        lines().clear();
    }
    // A copy would put the old handler back and empty the list when it ended, while the first
    // object was still meant to record.
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    // Qt takes a plain function as its handler and passes it no object, so the messages are kept
    // in a static list that the handler can reach.
    static QStringList& lines()
    {
        static QStringList written;
        return written;
    }

private:
    // Messages of every level are kept, as text alone; their type and source are dropped.
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; }

    QtMessageHandler previous = nullptr;
};

TEST_F(RoadOwnProcessTest, AnExportWithATruncatedFrameStillInTheListFailsAndSaysWhichFrame)
{
    // Set up before the launch, so that messages from the start of the application are recorded as
    // well.
    const Diagnostics diagnostics;
    const auto folder = makeRoadFolder("Harbour at dusk");
    launch();
    ASSERT_TRUE(waitForSection(std::nullopt));
    openFolderFromWelcome(folder);
    ASSERT_TRUE(waitForSection(DocumentContentSection::frames));
    // All 50 rows are left in place this time, so the export meets the truncated photo.
    ASSERT_TRUE(processEventsUntil([&] { return framesList() && framesList()->model()->rowCount() == 50; }, 20000));

    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarExportSectionTitle")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::export_));
    ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("ExportContentContentLabel")), TextLocalizer::localize("TimelapseExportContentVideo")));
    ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("ExportContentCodecLabel")), QStringLiteral("H264")));
    const auto movies = files.path() / "Movies";
    std::filesystem::create_directories(movies);
    ASSERT_TRUE(click(TextLocalizer::localize("ExportContentChooseDestinationButton")));
    chooseDestination(movies);
    ASSERT_TRUE(click(TextLocalizer::localize("ExportContentExportButton")));

    ASSERT_TRUE(showsText(TextLocalizer::localize("ExportContentFailedSubline"), 120000)) << "the section tells the export failed";
    grabStep(QStringLiteral("failed-export"));
    const auto namesTheFrame = [](const QString& line) { return line.contains(QStringLiteral("IMG_0024a")); };
    // The section shows only that the export failed; which frame caused it is looked for in the
    // log. The wait allows for the message arriving after the text on screen.
    EXPECT_TRUE(processEventsUntil([&] { return std::any_of(Diagnostics::lines().begin(), Diagnostics::lines().end(), namesTheFrame); }))
        << "the reason names the frame: " << Diagnostics::lines().join(QStringLiteral(" | ")).toStdString();
    // The folder was made for this test, so anything in it would be a partly written movie.
    EXPECT_TRUE(std::filesystem::is_empty(movies)) << "no movie is left behind";

    // The window goes on: another section, then the export offered again.
    EXPECT_TRUE(control<QPushButton>(TextLocalizer::localize("ExportContentExportAgainButton")));
    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarFramesSectionTitle")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::frames));
    clickFrame(QStringLiteral("IMG_0024a"));
    QTest::keyClick(framesList(), Qt::Key_Delete);
    // Removing the truncated photo alone takes the list from 50 to 49, which shows that editing
    // still works after the failed export.
    EXPECT_TRUE(processEventsUntil([&] { return framesList()->model()->rowCount() == 49; }));
}

} // namespace
