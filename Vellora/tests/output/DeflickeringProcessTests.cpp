/*
 * Checks how luminances are measured, reused and smoothed into targets, with a counting function
 * in place of real image reading. A test fills a ProcessStateData, wraps it in a ProcessState,
 * calls perform() and reads the results from the same state. perform() returns when the work is
 * done, but the measuring function can be called from several threads, so whatever it touches is
 * atomic or locked. Announcements of state changes and the job run by ProcessRunner need the event
 * loop as well.
 */
#include "Vellora/output/DeflickeringProcess.h"

#include "Vellora/model/ProcessRunner.h"

#include "testing/EventLoop.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <numeric>
#include <thread>
#include <mutex>
#include <stdexcept>
#include <vector>

using vellora::DeflickeringProcess;
using vellora::ImageDeflickering;
using vellora::ProcessRunner;
using vellora::ProcessState;
using vellora::ProcessStateData;
using vellora::TimelapseFrame;

namespace {

// The number in the file name carries the test value: CountingMeasurer reads it back, so frame 7
// measures 0.07. No such file has to exist.
QUrl frameURL(int number)
{
    return QUrl::fromLocalFile(QStringLiteral("/frames/%1.jpg").arg(number));
}

// A number may be repeated to get two frames with the same URL.
std::vector<TimelapseFrame> frames(const std::vector<int>& numbers)
{
    std::vector<TimelapseFrame> result;
    for (const auto number : numbers)
        result.emplace_back(frameURL(number));
    return result;
}

// Describes a job already under way, which is the state the process expects when perform() is
// called directly. The defaults of two passes and a window of 3 do real smoothing; tests that
// check exact targets pass their own.
ProcessStateData jobData(const std::vector<int>& numbers, ImageDeflickering::Method method, std::int64_t passes = 2, std::int64_t window = 3)
{
    ProcessStateData data;
    data.frames = frames(numbers);
    data.edition.imageDeflickering.method = method;
    data.edition.imageDeflickering.passes = passes;
    data.edition.imageDeflickering.window = window;
    data.status = ProcessStateData::Status::processing;
    return data;
}

// Measures frame n as n / 100, counts the measurements and fails on frames
// listed as unreadable.
struct CountingMeasurer {
    std::vector<QUrl> unreadable;
    // Atomic because several threads may measure at the same time.
    std::atomic_int count = 0;
    double operator()(const QUrl& url)
    {
        // Counted before the check, so a failed attempt counts as well.
        ++count;
        if (std::find(unreadable.begin(), unreadable.end(), url) != unreadable.end())
            throw std::runtime_error("unreadable");
        // Takes the name up to the first dot: "12.jpg" gives 12 and then 0.12.
        return url.fileName().section('.', 0, 0).toDouble() / 100;
    }
    // The atomic makes the struct impossible to copy, so a lambda with a pointer to it is passed
    // on instead. The struct must therefore outlive every process that was given the function.
    DeflickeringProcess::Measurer function()
    {
        return [this](const QUrl& url) { return (*this)(url); };
    }
};

TEST(DeflickeringProcessTest, SmoothingAveragesInPlaceOverAClampedWindow)
{
    auto data = jobData({1, 2, 3}, ImageDeflickering::Method::luminance, 1, 3);
    data.originalLuminances = {{frameURL(1), 0.2}, {frameURL(2), 0.8}, {frameURL(3), 0.5}};
    const auto expected = DeflickeringProcess::computeExpectedLuminances(data);
    // The window of frame 1 reaches past the start, where frame 1 stands in again: (0.2 + 0.2 +
    // 0.8) / 3 = 0.4.
    EXPECT_DOUBLE_EQ(expected.value(frameURL(1)), 0.4);
    // The average uses the 0.4 just computed, not the original 0.2, because the pass writes in
    // place: about 0.567. Reading from a separate copy would give 0.5.
    EXPECT_DOUBLE_EQ(expected.value(frameURL(2)), (0.4 + 0.8 + 0.5) / 3);
    // Past the end the last frame is repeated: (0.567 + 0.5 + 0.5) / 3, about 0.522.
    EXPECT_DOUBLE_EQ(expected.value(frameURL(3)), ((0.4 + 0.8 + 0.5) / 3 + 0.5 + 0.5) / 3);

    // A window of one or no pass keeps the originals; a missing one is mid-grey.
    for (const auto& [passes, window] : std::vector<std::pair<int, int>>{{0, 3}, {2, 1}, {2, 0}}) {
        auto unchanged = jobData({1, 2, 3}, ImageDeflickering::Method::luminance, passes, window);
        unchanged.originalLuminances = {{frameURL(1), 0.2}, {frameURL(3), 0.5}};
        const auto values = DeflickeringProcess::computeExpectedLuminances(unchanged);
        EXPECT_EQ(values.value(frameURL(1)), 0.2);
        EXPECT_EQ(values.value(frameURL(2)), 0.5);
        EXPECT_EQ(values.value(frameURL(3)), 0.5);
    }
}

TEST(DeflickeringProcessTest, MethodNoneWithoutForcedReadingChangesNothing)
{
    const auto state = ProcessState::make(jobData({1, 2}, ImageDeflickering::Method::none));
    CountingMeasurer measurer;
    DeflickeringProcess(state, measurer.function()).perform();
    EXPECT_EQ(measurer.count, 0);
    // The step is untouched too, so the process returned before it announced any work.
    EXPECT_EQ(state->data().step, ProcessStateData::Step::preparing);
}

TEST(DeflickeringProcessTest, ChunksOfFiveAreMeasuredAndEarlierValuesReusedByURL)
{
    auto data = jobData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, ImageDeflickering::Method::luminance);
    const auto state = ProcessState::make(data);
    int announced = 0;
    // Counts the writes to the state; the number is compared only after the events have been
    // processed.
    state->onSet([&] { ++announced; });
    CountingMeasurer measurer;
    // Which thread measured each frame, in the order it did, and the job's
    // progress at that moment.
    struct Measured {
        int frame;
        double progress;
    };
    std::mutex mutex;
    std::map<std::thread::id, std::vector<Measured>> measuredBy;
    DeflickeringProcess(state, [&](const QUrl& url) {
        // Read before the lock is taken: the mutex guards the map only.
        const double progress = state->data().progress;
        {
            std::lock_guard lock(mutex);
            measuredBy[std::this_thread::get_id()].push_back({url.fileName().section('.', 0, 0).toInt(), progress});
        }
        // Called outside the lock, so measurements on different threads can still overlap.
        return measurer(url);
    }).perform();
    // Chunks of 5, 5 and 2 frames: each thread measures whole chunks, each in
    // order, and the progress grows by a whole chunk once one is done.
    const std::vector<std::vector<int>> chunks{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12}};
    // Chunks may finish in any order, so the progress can be any sum of 5, 5 and 2 out of 12
    // frames: 0, 2, 5, 7, 10 or 12. A value such as 3 / 12 would mean that single frames were
    // counted.
    const auto isChunkTotal = [](double progress) {
        for (const int frames : {0, 2, 5, 7, 10, 12}) {
            if (std::abs(progress - frames / 12.0) < 1e-9)
                return true;
        }
        return false;
    };
    std::size_t chunksMeasured = 0;
    for (const auto& [thread, measured] : measuredBy) {
        // A lower bound only, since other threads may have added their chunks in the meantime.
        double doneByThisThread = 0;
        // The index is moved on by the inner loop, one whole chunk for each round.
        for (std::size_t at = 0; at < measured.size();) {
            // A thread must begin at the first frame of a chunk: 1, 6 or 11.
            const auto chunk = std::find_if(chunks.begin(), chunks.end(), [&](const auto& c) { return c.front() == measured[at].frame; });
            ASSERT_NE(chunk, chunks.end()) << "frame " << measured[at].frame << " starts no chunk";
            for (std::size_t k = 0; k < chunk->size(); ++k, ++at) {
                // Fails if a thread stopped in the middle of a chunk, before the index runs past
                // its records.
                ASSERT_LT(at, measured.size());
                EXPECT_EQ(measured[at].frame, (*chunk)[k]);
                EXPECT_TRUE(isChunkTotal(measured[at].progress)) << measured[at].progress * 12 << " frames done";
                EXPECT_GE(measured[at].progress, doneByThisThread - 1e-9) << "the chunk before counted";
            }
            // A thread that measured frames 1 to 5 must see at least 5 / 12 when it starts its
            // next chunk.
            doneByThisThread += static_cast<double>(chunk->size()) / 12;
            ++chunksMeasured;
        }
    }
    EXPECT_EQ(chunksMeasured, chunks.size());
    // One write for each chunk, besides the step, the emptied table and the targets.
    vellora_testing::processEventsUntil([] { return false; }, 50);
    EXPECT_EQ(announced, 3 + 3);
    const auto first = state->data();
    EXPECT_EQ(measurer.count, 12);
    EXPECT_EQ(first.step, ProcessStateData::Step::deflickering);
    // The progress is a sum of fractions such as 5 / 12, so it may miss 1 by a rounding error.
    EXPECT_NEAR(first.progress, 1.0, 1e-12);
    EXPECT_EQ(first.originalLuminances.size(), 12);
    EXPECT_EQ(first.originalLuminances.value(frameURL(7)), 0.07);
    EXPECT_EQ(first.expectedLuminances.size(), 12);

    // A second job over the same frames plus a new one measures only the new one.
    auto next = jobData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, ImageDeflickering::Method::exposure);
    // The values come from a job with another method. They are still reused, because a measurement
    // belongs to the URL and not to the method.
    next.originalLuminances = first.originalLuminances;
    const auto nextState = ProcessState::make(next);
    CountingMeasurer nextMeasurer;
    DeflickeringProcess(nextState, nextMeasurer.function()).perform();
    EXPECT_EQ(nextMeasurer.count, 1);
    EXPECT_EQ(nextState->data().originalLuminances.size(), 13);
}

TEST(DeflickeringProcessTest, AnUnreadableFrameLacksItsValueButIsStillSmoothed)
{
    const auto state = ProcessState::make(jobData({10, 20, 30}, ImageDeflickering::Method::brightness, 1, 1));
    CountingMeasurer measurer;
    // The exception thrown for this frame must stay inside perform() and cost only this one value.
    measurer.unreadable = {frameURL(20)};
    DeflickeringProcess(state, measurer.function()).perform();
    const auto data = state->data();
    EXPECT_FALSE(data.originalLuminances.contains(frameURL(20)));
    // One pass over a window of 1 smooths nothing, so the mid-grey used for the missing value
    // shows unchanged.
    EXPECT_EQ(data.expectedLuminances.value(frameURL(20)), 0.5);
    EXPECT_EQ(data.expectedLuminances.size(), 3);
}

TEST(DeflickeringProcessTest, ForcedReadingWithMethodNoneMeasuresWithoutTargets)
{
    auto data = jobData({1, 1, 2}, ImageDeflickering::Method::none);
    data.forceLuminancesReading = true;
    const auto state = ProcessState::make(data);
    CountingMeasurer measurer;
    DeflickeringProcess(state, measurer.function()).perform();
    // Frame 1 appears twice but has one URL, so the table holds two entries.
    EXPECT_EQ(state->data().originalLuminances.size(), 2);
    EXPECT_TRUE(state->data().expectedLuminances.isEmpty());
}

TEST(DeflickeringProcessTest, ATableExportMeasuresWithMethodNone)
{
    auto data = jobData({1, 2}, ImageDeflickering::Method::none);
    data.timelapseExport.content = vellora::TimelapseExport::Content::tables;
    const auto state = ProcessState::make(data);
    CountingMeasurer measurer;
    DeflickeringProcess(state, measurer.function()).perform();
    // No forced reading is set here: the content to export is reason enough to measure.
    EXPECT_EQ(measurer.count, 2);
    EXPECT_EQ(state->data().originalLuminances.value(frameURL(2)), 0.02);
    EXPECT_TRUE(state->data().expectedLuminances.isEmpty());
}

TEST(DeflickeringProcessTest, ACancelSkipsTheChunksNotYetBegunAndLeavesNoTargets)
{
    // Forty frames make eight chunks of five, enough to leave some not yet begun when the cancel
    // comes.
    std::vector<int> numbers(40);
    std::iota(numbers.begin(), numbers.end(), 1);
    const auto state = ProcessState::make(jobData(numbers, ImageDeflickering::Method::luminance));
    std::atomic_int measured = 0;
    DeflickeringProcess(state, [&](const QUrl&) {
        // The increment is atomic, so exactly one call sees 1 and cancels, even if several threads
        // start together.
        if (++measured == 1)
            state->mutate([](ProcessStateData& data) { data.status = ProcessStateData::Status::cancelled; });
        return 0.5;
    }).perform();
    const auto data = state->data();
    // Chunks already begun may run on, so the exact count depends on the threads. Only an upper
    // limit can be checked.
    EXPECT_LT(measured, 40);
    EXPECT_LT(data.progress, 1.0);
    EXPECT_TRUE(data.expectedLuminances.isEmpty());
}

TEST(DeflickeringProcessTest, RunsAsAJobStep)
{
    const auto state = ProcessState::make(jobData({1, 2}, ImageDeflickering::Method::luminance));
    // jobData describes a job under way, but here the runner does the starting, so the status goes
    // back to configuring first.
    state->mutate([](ProcessStateData& data) { data.status = ProcessStateData::Status::configuring; });
    CountingMeasurer measurer;
    // The runner gets a function that builds the step from the job's state. It refers to the local
    // measurer, so the test must not end before the job has.
    const auto runner = ProcessRunner::make(state, {[&](const std::shared_ptr<ProcessState>& jobState) {
                                                return std::make_unique<DeflickeringProcess>(jobState, measurer.function());
                                            }});
    ASSERT_TRUE(runner->perform());
    // perform() of the runner only starts the job, so its end has to be awaited with the event
    // loop running.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return state->data().isProcessFinished(); }));
    EXPECT_EQ(state->data().status, ProcessStateData::Status::completed);
    EXPECT_EQ(state->data().expectedLuminances.size(), 2);
}

} // namespace
