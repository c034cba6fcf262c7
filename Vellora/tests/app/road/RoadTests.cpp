#include "RoadFixture.h"

#include "Vellora/app/views/frames/FrameSetView.h"

#include "Platform/appkit/Sheet.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>

#include <cstdio>

using vellora::DocumentContentSection;
using vellora_testing::processEventsUntil;

namespace {

class RoadTest : public vellora_testing::RoadFixture {
protected:
    // Opens the folder from the welcome section through the import panel.
    void openFolderFromWelcome(const std::filesystem::path& folder)
    {
        ASSERT_TRUE(click(named("WelcomeContentOpenFolderButton")));
        auto* panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(documentWindow()));
        ASSERT_TRUE(panel);
        stopProbe();
        ASSERT_TRUE(chooseFolder(*panel, folder));
        startProbe();
    }

    QTableView* framesList() { return control<QTableView>(named("FramesListTitle")); }

    // Clicks the list's row of the file, with the modifiers given.
    void clickFrame(const QString& fileName, Qt::KeyboardModifiers modifiers = {})
    {
        QTableView* list = framesList();
        ASSERT_TRUE(list);
        std::optional<QModelIndex> at;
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
        list->scrollTo(*at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(*at).center());
    }
};

TEST_F(RoadTest, AFolderBecomesADeflickeredMovieThroughTheWindow)
{
    const auto folder = makeRoadFolder("Harbour at dusk");

    // 1. Launch: the welcome section; the folder is opened through the import panel.
    launch();
    ASSERT_TRUE(waitForSection(std::nullopt));
    startProbe();
    grabStep(QStringLiteral("1-welcome"));
    openFolderFromWelcome(folder);

    // 2. Frames: every file by its name, no picture for the unreadable two.
    ASSERT_TRUE(waitForSection(DocumentContentSection::frames));
    ASSERT_TRUE(processEventsUntil([&] { return framesList() && framesList()->model()->rowCount() == 50; }, 20000));
    auto* preview = control<vellora::FrameSetView>(named("FramesContentPreviewTitle"));
    auto* resolution = control<QLabel>(named("FramesContentResolutionTitle"));
    ASSERT_TRUE(preview && resolution);
    clickFrame(QStringLiteral("IMG_0023"));
    EXPECT_TRUE(processEventsUntil([&] { return preview->image().has_value(); }, 20000)) << "a photo shows";
    EXPECT_EQ(resolution->text(), QStringLiteral("960 x 540"));
    grabStep(QStringLiteral("2-frames"));
    clickFrame(QStringLiteral("IMG_0024a"));
    EXPECT_TRUE(processEventsUntil([&] { return !preview->image().has_value(); }, 20000)) << "the truncated photo shows nothing";
    clickFrame(QStringLiteral("IMG_0036 notes"));
    EXPECT_TRUE(processEventsUntil([&] { return resolution->text() == QStringLiteral("-"); }, 20000));
    EXPECT_FALSE(preview->image().has_value());
    grabStep(QStringLiteral("2-frames-unreadable"));
}

} // namespace
