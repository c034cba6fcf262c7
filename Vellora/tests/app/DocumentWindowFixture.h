#pragma once

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/model/RunningJobs.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"
#include "Vellora/output/FramePlayerQueue.h"

#include "PlaceholderSection.h"

#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vellora_testing {

// A section whose busy states and player a test sets.
class ScriptedSection : public PlaceholderSection {
public:
    using PlaceholderSection::PlaceholderSection;

    bool loading = false;
    bool processing = false;
    bool hasPlayer = false;

    bool isLoading() const override { return loading; }
    bool isProcessing() const override { return processing; }
    vellora::NavigablePlayerItem* navigablePlayerItem() const override { return hasPlayer ? &framePlayer() : nullptr; }
};

// One document with its window, and frame files on disk to give it.
class DocumentWindowFixture : public ::testing::Test {
protected:
    DocumentWindowFixture()
    {
        document = std::make_unique<vellora::Document>();
        document->makeWindowControllers();
    }
    // A frame the player is still drawing reports to the main thread when it
    // ends; it ends while the application is still there.
    ~DocumentWindowFixture() override
    {
        // The render the window asked for last ends within the test that asked for it.
        if (document) {
            document->framePlayer().pause();
            processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); });
        }
        // So do the jobs it started: readings, previews and exports.
        vellora::RunningJobs::cancelAll();
        processEventsUntil([] { return vellora::RunningJobs::count() == 0; }, 30000);
    }

    vellora::DocumentWindowController& controller() { return document->documentWindowController(); }
    vellora::Timelapse& timelapse() { return document->timelapse(); }
    vellora::DocumentContentViewController* content() { return controller().documentContentViewController(); }

    // `count` frame files named frame-00.jpg, frame-01.jpg, ...; the importer tells images by extension.
    std::vector<vellora::TimelapseFrame> makeFrames(int count, const std::string& folder = "frames")
    {
        std::vector<vellora::TimelapseFrame> frames;
        for (int index = 0; index < count; ++index) {
            const std::string name = folder + "/frame-" + (index < 10 ? "0" : "") + std::to_string(index) + ".jpg";
            frames.emplace_back(QUrl::fromLocalFile(QString::fromStdString(files.write(name, "not decoded").string())));
        }
        return frames;
    }

    void giveFrames(int count) { timelapse().setFrames(makeFrames(count)); }

    // Waits for the window to show the section (none: the welcome section).
    bool waitForContent(std::optional<vellora::DocumentContentSection> section)
    {
        return processEventsUntil([&] { return content() && content()->contentSection() == section; });
    }

    // Puts a scripted section on screen, in place of whatever shows.
    ScriptedSection* showScripted(vellora::DocumentContentSection section)
    {
        auto made = std::make_unique<ScriptedSection>(section, controller());
        ScriptedSection* scripted = made.get();
        controller().showContentViewController(std::move(made));
        EXPECT_TRUE(processEventsUntil([&] { return content() == scripted; }));
        return scripted;
    }

    TemporaryFolder files;
    std::unique_ptr<vellora::Document> document;
};

} // namespace vellora_testing
