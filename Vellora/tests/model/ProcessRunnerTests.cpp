/*
 * Checks the background job runner and the state that it shares with the interface. A runner takes
 * a state and a list of step factories, builds the steps, and runs them in turn on a thread of its
 * own. Steps change the state through mutate or mutateInPlace, and the announcements and start and
 * end handlers arrive through the main thread's event loop. For this reason the tests must keep
 * processing events while they wait. The small step classes record, throw, cancel or block to
 * bring about one situation each.
 */
#include "Vellora/model/ProcessRunner.h"

#include "testing/EventLoop.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QUrl>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using vellora::GenericProcess;
using vellora::ProcessRunner;
using vellora::ProcessState;
using vellora::ProcessStateData;
using Status = ProcessStateData::Status;
using Step = ProcessStateData::Step;

namespace {

// What the steps of one test saw, in order.
struct Journal {
    // Steps add entries from the job's thread. The tests read the entries without the lock, which
    // holds only because they first wait for the job to end.
    std::mutex mutex;
    std::vector<std::string> entries;
    void add(std::string entry)
    {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
    }
};

// The runner builds steps from nothing but the state, so they reach the running test's journal
// through this pointer. The fixture sets it and clears it again.
Journal* journal = nullptr;

class RecordingStep : public GenericProcess {
public:
    using GenericProcess::GenericProcess;
    // The status is read when the step runs, so an entry shows whether the job had already been
    // cancelled by then.
    void perform() override { journal->add(std::string("ran, ") + std::string(state()->data().status.rawText())); }
};

class ThrowingStep : public GenericProcess {
public:
    // Construction is recorded too, which lets a test see when steps are built in relation to when
    // they run.
    explicit ThrowingStep(std::shared_ptr<ProcessState> state) : GenericProcess(std::move(state)) { journal->add("made throwing"); }
    void perform() override
    {
        // Moving to exporting before the throw leaves a mark in the state, showing that a failed
        // job keeps the step it had reached.
        state()->mutate([](ProcessStateData& data) { data.step = Step::exporting; });
        throw std::runtime_error("disk on fire");
    }
};

// Cancels its own job, as a user's click during the first step would.
class CancellingStep : public GenericProcess {
public:
    using GenericProcess::GenericProcess;
    // Has to be set before the job starts, and the runner must outlive the step that uses it.
    static inline ProcessRunner* runner = nullptr;
    void perform() override { journal->add(runner->cancel() ? "cancelled" : "not cancelled"); }
};

// Waits until the test lets it go.
class BlockingStep : public GenericProcess {
public:
    using GenericProcess::GenericProcess;
    // Written by the test's thread while the job's thread polls it, hence atomic. It is static and
    // stays true after a test, so a test that needs blocking must clear it first.
    static inline std::atomic_bool released = false;
    void perform() override
    {
        while (!released)
            std::this_thread::yield();
    }
};

// Drops the job's activity token, as when none could be taken.
class TokenDroppingStep : public GenericProcess {
public:
    using GenericProcess::GenericProcess;
    void perform() override
    {
        state()->mutate([](ProcessStateData& data) { data.activity.reset(); });
    }
};

// Counts starts and ends over the whole test, not per run, and keeps a copy of the data as it was
// when the end handler ran. The handlers capture the fixture, so a test has to wait for its job
// before it returns.
class ProcessRunnerTest : public testing::Test {
protected:
    ProcessRunnerTest()
    {
        journal = &steps;
        state->onStart([this] { ++starts; });
        state->onEnd([this] {
            ++ends;
            ended = state->data();
        });
    }
    ~ProcessRunnerTest() override { journal = nullptr; }

    // The end handler is delivered through the event loop, so merely sleeping here would never see
    // it. A second run in the same test is awaited with a count of 2.
    bool waitForEnd(int count = 1)
    {
        return vellora_testing::processEventsUntil([&] { return ends >= count; });
    }

    Journal steps;
    std::shared_ptr<ProcessState> state = ProcessState::make();
    int starts = 0;
    int ends = 0;
    ProcessStateData ended;
};

TEST(ProcessStateDataTest, DefaultsResetAndErrors)
{
    ProcessStateData data;
    EXPECT_EQ(data.status, Status::configuring);
    EXPECT_EQ(data.step, Step::preparing);
    EXPECT_EQ(data.qualityOfService, ProcessStateData::QualityOfService::background);
    EXPECT_TRUE(data.contentsURLs().empty());
    // The raw text is spelled "finalzing", and the usual spelling is not accepted when reading.
    // Code that exchanges this text has to use exactly this form.
    EXPECT_EQ(ProcessStateData::Step(Step::finalizing).rawText(), "finalzing");
    EXPECT_FALSE(ProcessStateData::Step::fromRawValue(QStringLiteral("finalizing")));

    for (const auto& [status, finished] : std::vector<std::pair<Status, bool>>{
             {Status::configuring, false}, {Status::processing, false}, {Status::completed, true}, {Status::cancelled, true}, {Status::failed, true}}) {
        data.status = status;
        EXPECT_EQ(data.isProcessFinished(), finished) << data.status.rawText();
    }

    data.status = Status::cancelled;
    // Registering an error turns even a cancelled status into failed, and the errors are kept in
    // the order they came.
    data.registerError(std::make_exception_ptr(std::runtime_error("first")));
    data.registerError(std::make_exception_ptr(std::runtime_error("second")));
    EXPECT_EQ(data.status, Status::failed);
    EXPECT_EQ(data.errorDescriptions(), (std::vector<QString>{"first", "second"}));

    data.videoFileURL = QUrl::fromLocalFile("/movies/a.mov");
    EXPECT_EQ(data.contentsURLs(), std::vector<QUrl>{QUrl::fromLocalFile("/movies/a.mov")});
    data.tableFileURL = QUrl::fromLocalFile("/t.csv");
    data.renderingSize = platform::Size{1920, 1080};
    data.forceLuminancesReading = true;
    data.originalLuminances.insert(QUrl::fromLocalFile("/a.jpg"), 0.5);
    // A reset clears the outcome of a run: status, errors, output files and measured luminances.
    // The rendering size and the forced reading of luminances are settings for the next run and
    // survive.
    data.reset();
    EXPECT_EQ(data.status, Status::configuring);
    EXPECT_TRUE(data.errors.empty());
    EXPECT_TRUE(data.contentsURLs().empty());
    EXPECT_TRUE(data.originalLuminances.isEmpty());
    EXPECT_TRUE(data.renderingSize);
    EXPECT_TRUE(data.forceLuminancesReading);
}

TEST(ProcessStateTest, AFailedChangeLeavesTheDataAndAnnouncesNothing)
{
    const auto state = ProcessState::make();
    int announced = 0;
    state->onSet([&] { ++announced; });
    // The change is made on a copy that is stored only when the function returns, so the progress
    // written before the throw is lost.
    EXPECT_THROW(state->mutate([](ProcessStateData& data) {
        data.progress = 0.5;
        throw std::runtime_error("no");
    }),
                 std::runtime_error);
    // Reading through mutate is itself a successful change, and it accounts for the single
    // announcement counted below.
    EXPECT_EQ(state->mutate([](ProcessStateData& data) { return data.progress; }), 0);
    // The condition never becomes true, so the loop runs for its full time and a late extra
    // announcement would still be counted.
    vellora_testing::processEventsUntil([] { return false; }, 50);
    EXPECT_EQ(announced, 1);
}

TEST(ProcessStateTest, AChangeInPlaceWritesTheStoredDataWithoutACopy)
{
    ProcessStateData initial;
    // The shared pointer serves as a probe: its use count tells how many copies of the data exist
    // at a given moment.
    initial.activity = std::make_shared<int>(0);
    initial.originalLuminances = {{QUrl(QStringLiteral("file:///frames/0.jpg")), 0.25}};
    const auto state = ProcessState::make(initial);
    // Drops the test's own reference, leaving only the one in the stored data.
    initial = {};
    int announced = 0;
    state->onSet([&] { ++announced; });
    // A copy of the data holds a second reference to everything it shares.
    long referencesInAChange = 0;
    state->mutate([&](ProcessStateData& data) { referencesInAChange = data.activity.use_count(); });
    EXPECT_EQ(referencesInAChange, 2) << "a change works on a copy";

    // This copy is the second reference during the change in place. Had the change worked on a
    // copy as well, the count would be 3.
    const ProcessStateData before = state->data();
    state->mutateInPlace([&](ProcessStateData& data) {
        referencesInAChange = data.activity.use_count();
        data.originalLuminances.insert(QUrl(QStringLiteral("file:///frames/1.jpg")), 0.5);
        data.progress = 0.5;
    });
    EXPECT_EQ(referencesInAChange, 2) << "the stored data and the reader's copy, and no other";
    EXPECT_EQ(state->data().originalLuminances.value(QUrl(QStringLiteral("file:///frames/1.jpg"))), 0.5);
    EXPECT_EQ(state->progress(), 0.5);
    // The hash is shared until it is written; inserting into the stored one detaches it, so the
    // earlier copy still has one entry.
    EXPECT_EQ(before.originalLuminances.size(), 1) << "a copy read before keeps its values";
    EXPECT_EQ(before.progress, 0);

    // A change that throws keeps what it wrote and announces nothing.
    EXPECT_THROW(state->mutateInPlace([](ProcessStateData& data) {
        data.progress = 0.75;
        throw std::runtime_error("no");
    }),
                 std::runtime_error);
    EXPECT_EQ(state->progress(), 0.75);
    vellora_testing::processEventsUntil([] { return false; }, 50);
    // One announcement for the mutate and one for the first change in place. The one that threw
    // adds none, although its 0.75 stays.
    EXPECT_EQ(announced, 2);
}

TEST(ProcessStateTest, TheChangeCountMovesAsAChangeIsStoredBeforeItsAnnouncementArrives)
{
    const auto state = ProcessState::make();
    int announced = 0;
    state->onSet([&] { ++announced; });
    // Changed by a job's thread while the main loop serves nothing, so that
    // no announcement can have arrived.
    std::async(std::launch::async, [&] {
        state->mutate([](ProcessStateData& data) { data.progress = 0.25; });
        state->mutateInPlace([](ProcessStateData& data) { data.progress = 0.5; });
        EXPECT_THROW(state->mutate([](ProcessStateData&) { throw std::runtime_error("no"); }), std::runtime_error);
    }).get();
    // The count moves when a change is stored, so it is already 2 while the handler has not run.
    // Getting the future above blocked the main thread, which kept the announcements queued.
    EXPECT_EQ(state->changeCount(), 2u) << "the stored changes, not the failed one";
    EXPECT_EQ(announced, 0);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return announced == 2; }));
    EXPECT_EQ(state->changeCount(), 2u);
}

TEST(ProcessStateTest, ReadsAndChangesShareTheFramesInsteadOfCopyingThem)
{
    std::vector<vellora::TimelapseFrame> frames;
    for (int index = 0; index < 3; ++index)
        frames.emplace_back(QUrl::fromLocalFile(QStringLiteral("/frames/%1.jpg").arg(index)));
    ProcessStateData initial;
    initial.frames = frames;
    initial.status = Status::processing;
    const auto state = ProcessState::make(initial);
    // Comparing addresses instead of contents proves that the very same vector is used; equal
    // copies would pass a comparison by value.
    const auto* shared = &state->frames().vector();
    EXPECT_EQ(&state->data().frames.vector(), shared);
    state->mutate([](ProcessStateData& data) { data.incrementProgress(); });
    EXPECT_EQ(&state->data().frames.vector(), shared) << "a change of progress copies no frame";
    EXPECT_EQ(state->frames(), frames);
    // One increment with three frames gives a progress of 1/3.
    EXPECT_DOUBLE_EQ(state->progress(), 1.0 / 3);
    EXPECT_EQ(state->status(), Status::processing);
    EXPECT_TRUE(state->isProcessing());
    EXPECT_EQ(state->step(), Step::preparing);
}

TEST(ProcessStateTest, AHandlerSetFromAnotherThreadIsInPlaceWhenTheSetterReturns)
{
    const auto state = ProcessState::make();
    bool called = false;
    auto setter = std::async(std::launch::async, [&] {
        state->onEnd([&] { called = true; });
        state->runOnEnd();
    });
    // The main thread processes events while it waits, so that anything the setter hands over to
    // it can run. Blocking on the future would leave such work unserved.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return setter.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(called);
}

TEST_F(ProcessRunnerTest, AnEmptyJobCompletesWithEachHandlerRunOnce)
{
    // With no steps the job still goes through its full course: it starts, reaches finalizing,
    // completes and gives up its activity token.
    const auto runner = ProcessRunner::make(state, {});
    EXPECT_TRUE(runner->perform());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ended.status, Status::completed);
    EXPECT_EQ(ended.step, Step::finalizing);
    EXPECT_FALSE(ended.activity) << "the activity ends with the job";
}

TEST_F(ProcessRunnerTest, AJobWithoutAnActivityTokenStillCompletes)
{
    const auto runner = ProcessRunner::make(state, {ProcessRunner::step<TokenDroppingStep>()});
    ASSERT_TRUE(runner->perform());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(ended.status, Status::completed);
}

TEST_F(ProcessRunnerTest, AThrowingStepFailsTheJobAndTheLaterStepsNeverRun)
{
    const auto runner = ProcessRunner::make(state, {ProcessRunner::step<RecordingStep>(), ProcessRunner::step<ThrowingStep>(),
                                                    ProcessRunner::step<RecordingStep>()});
    ASSERT_TRUE(runner->perform());
    ASSERT_TRUE(waitForEnd());
    // The throwing step is built before the first step runs, so all steps exist up front. The
    // second recording step leaves no entry, because the failure ends the job.
    EXPECT_EQ(steps.entries, (std::vector<std::string>{"made throwing", "ran, processing"}));
    EXPECT_EQ(ended.status, Status::failed);
    EXPECT_EQ(ended.step, Step::exporting);
    EXPECT_EQ(ended.errorDescriptions(), std::vector<QString>{"disk on fire"});
    EXPECT_EQ(ends, 1);
}

TEST_F(ProcessRunnerTest, ACancelInTheFirstStepStillRunsTheLaterStepsAndEndsCancelled)
{
    const auto runner = ProcessRunner::make(state, {ProcessRunner::step<CancellingStep>(), ProcessRunner::step<RecordingStep>(),
                                                    ProcessRunner::step<ThrowingStep>()});
    CancellingStep::runner = runner.get();
    ASSERT_TRUE(runner->perform());
    ASSERT_TRUE(waitForEnd());
    // Cancelling does not stop the sequence; later steps still run and are expected to look at the
    // status themselves. The error thrown by the last one is dropped, unlike an error registered
    // directly on the data.
    EXPECT_EQ(steps.entries, (std::vector<std::string>{"made throwing", "cancelled", "ran, cancelled"}));
    EXPECT_EQ(ended.status, Status::cancelled) << "a step failing after the cancel does not turn it into a failure";
    EXPECT_TRUE(ended.errors.empty());
    EXPECT_NE(ended.step, Step::finalizing);
}

TEST_F(ProcessRunnerTest, OnlyAConfiguringJobStartsAndResetAllowsAnotherRun)
{
    // The flag may still be true from an earlier run, in which case the step would finish before
    // the refusals below could be checked.
    BlockingStep::released = false;
    const auto runner = ProcessRunner::make(state, {ProcessRunner::step<BlockingStep>()});
    EXPECT_FALSE(runner->cancel()) << "nothing to cancel yet";
    EXPECT_EQ(state->data().status, Status::configuring);
    ASSERT_TRUE(runner->perform());
    EXPECT_FALSE(runner->perform());
    EXPECT_FALSE(runner->reset()) << "never while processing";
    BlockingStep::released = true;
    ASSERT_TRUE(waitForEnd());
    // A finished job is not ready to start again; only a reset returns it to configuring. In the
    // second run the flag is still true, so the step returns at once.
    EXPECT_FALSE(runner->perform());
    EXPECT_TRUE(runner->reset());
    EXPECT_TRUE(runner->perform());
    ASSERT_TRUE(waitForEnd(2));
    EXPECT_EQ(ended.status, Status::completed);
}

TEST_F(ProcessRunnerTest, EveryChangeIsAnnouncedOnTheMainThread)
{
    std::vector<Status> seen;
    bool offMain = false;
    // The handler reads the state when the announcement arrives, which may be later than the
    // change behind it. Intermediate statuses can therefore be missed or repeated, and only the
    // last one is checked.
    state->onSet([&] {
        offMain = offMain || QThread::currentThread() != QCoreApplication::instance()->thread();
        seen.push_back(state->data().status);
    });
    const auto runner = ProcessRunner::make(state, {ProcessRunner::step<RecordingStep>()});
    ASSERT_TRUE(runner->perform());
    ASSERT_TRUE(waitForEnd());
    // The end handler can run before the last announcement is delivered, so events are processed
    // until completed has been seen.
    vellora_testing::processEventsUntil([&] { return !seen.empty() && seen.back() == Status::completed; });
    EXPECT_FALSE(offMain);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Status::completed);
}

} // namespace

namespace {

// Records the niceness of the thread it runs on.
class NicenessStep : public GenericProcess {
public:
    using GenericProcess::GenericProcess;
    // On Linux niceness belongs to the thread, so asking with the thread's own id gives the value
    // of the job's thread and not of the whole process.
    void perform() override { journal->add(std::to_string(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())))); }
};

TEST_F(ProcessRunnerTest, AJobRunsBelowTheInterfaceByItsQualityOfService)
{
    // The niceness the tests themselves run at is the floor for every level. Started at 4, for
    // example, the levels 0 and 2 are expected as 4, while 5 and 10 stay as they are.
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    const struct {
        ProcessStateData::QualityOfService qualityOfService;
        int niceness;
    } levels[] = {
        {ProcessStateData::QualityOfService::userInteractive, 0},
        {ProcessStateData::QualityOfService::userInitiated, 2},
        {ProcessStateData::QualityOfService::utility, 5},
        {ProcessStateData::QualityOfService::background, 10},
    };
    int count = 0;
    for (const auto& level : levels) {
        // The shared state has to be back at configuring before each round, or the next perform
        // would be refused. The level is set in the same change, before the job starts.
        state->mutate([&](ProcessStateData& data) {
            data.reset();
            data.qualityOfService = level.qualityOfService;
        });
        // The runner is a temporary that goes away as soon as perform returns; the job carries on
        // without it and still reports its end.
        ProcessRunner::make(state, {ProcessRunner::step<NicenessStep>()})->perform();
        ASSERT_TRUE(waitForEnd(++count));
        // A thread may not run above the process it belongs to.
        EXPECT_EQ(steps.entries.back(), std::to_string(std::max(own, level.niceness))) << level.qualityOfService.rawText();
    }
}

} // namespace
