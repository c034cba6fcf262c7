#include "RoadFixture.h"

#include "../PhotoFrames.h"

#include "Vellora/model/Timelapse.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <csignal>
#include <fstream>
#include <functional>

using vellora::Document;
using vellora::DocumentContentSection;
using vellora_testing::choosePopUpItem;
using vellora_testing::processEventsUntil;

namespace {

// What a user finds when the application comes back: windows as they were
// left, saved files that keep what the user made. Each test in a process of
// its own, as the launch takes items off the menu bar for good.
class RelaunchOwnProcessTest : public vellora_testing::RoadFixture {
protected:
    // The state in the only window file, once the writes asked for are on disk; null when there is none.
    corvane::Json savedState()
    {
        restoration.waitForWrites();
        corvane::Json state;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(windowsFolder().toStdString(), error)) {
            if (entry.path().extension() != ".json")
                continue;
            if (!state.is_null())
                ADD_FAILURE() << "more than one window file";
            std::ifstream file(entry.path());
            state = corvane::Json::parse(file, nullptr, false);
        }
        return state;
    }

    // Opens the folder as a file named at launch does, and waits for its frames.
    void openPhotos(const std::filesystem::path& folder, std::size_t count)
    {
        controller->openFileURLs({QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
        ASSERT_TRUE(processEventsUntil([&] { return document().timelapse().frames().size() == count; }, 20000));
    }
};

TEST_F(RelaunchOwnProcessTest, AValueTypedButNotCommittedIsSavedByAQuitAndByATerminationSignal)
{
    vellora_testing::writePhotoFrames(files, 3);
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Ending> endings = {
        {"the quit key", [&] { quit(); }},
        {"a termination signal", [&] {
            lifecycle->quitOnTerminationSignals();
            const int before = exits;
            std::raise(SIGTERM);
            ASSERT_TRUE(processEventsUntil([&] { return exits == before + 1; })) << "the signal quits";
            endAfterQuit();
        }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        std::filesystem::remove_all(windowsFolder().toStdString());
        launch();
        ASSERT_NO_FATAL_FAILURE(openPhotos(files.path() / "photos", 3));
        ASSERT_TRUE(click(named("ToolbarBlendingSectionTitle")));
        ASSERT_TRUE(waitForSection(DocumentContentSection::blending));
        ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(named("BlendingContentDeflickeringMethodTitle")), named("ProfileKeyDEFLuminance")));
        auto* passes = control<QLineEdit>(named("BlendingContentDeflickeringPassesTitle"));
        ASSERT_TRUE(passes && processEventsUntil([&] { return passes->isEnabled(); }));
        const int committed = document().timelapse().imageDeflickering().passes;
        ASSERT_NE(committed, 4);
        passes->setFocus();
        passes->selectAll();
        QTest::keyClicks(passes, QStringLiteral("4"));
        ASSERT_EQ(document().timelapse().imageDeflickering().passes, committed) << "typed, not committed";

        ending.end();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(savedState().at(Document::editionKey).at("image_deflickering").at("passes"), 4);
    }
}

TEST_F(RelaunchOwnProcessTest, AWindowFileSetAsideOpensNoWindowAndDoesNotComeBack)
{
    struct Case {
        const char* name;
        std::vector<std::string> goodWindows;
    };
    const std::vector<Case> cases = {
        {"nothing else saved: the usual untitled window", {}},
        {"beside a window that comes back: that one alone", {"GOOD"}},
    };
    for (const Case& saved : cases) {
        SCOPED_TRACE(saved.name);
        std::filesystem::remove_all(windowsFolder().toStdString());
        files.write("windows/DAMAGED.json", "{\"Frames\": [");
        for (const std::string& good : saved.goodWindows)
            files.write("windows/" + good + ".json", "{\"Section\": \"blending\"}");

        for (const char* launchNumber : {"first launch", "next launch"}) {
            SCOPED_TRACE(launchNumber);
            launch();
            ASSERT_EQ(documents().size(), 1u);
            EXPECT_TRUE(documentWindow()->isVisible());
            ASSERT_NO_FATAL_FAILURE(quit());
            if (HasFatalFailure())
                return;
            EXPECT_FALSE(std::filesystem::exists(files.path() / "windows/DAMAGED.json")) << "no window is saved under its name";
            EXPECT_TRUE(std::filesystem::exists(files.path() / "windows/DAMAGED.json.damaged"));
            std::size_t windowFiles = 0;
            for (const auto& entry : std::filesystem::directory_iterator(files.path() / "windows"))
                windowFiles += entry.path().extension() == ".json";
            EXPECT_EQ(windowFiles, 1u);
        }
    }
}

} // namespace
