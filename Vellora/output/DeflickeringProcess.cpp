/*
 * Fills the job's two luminance tables, the measured and the smoothed. perform decides whether the
 * job needs them, then readLuminances measures frames in parallel chunks and
 * updateExpectedLuminances smooths the result over neighbouring frames. The steps communicate
 * through the shared ProcessState, so the measuring must be over before the smoothing takes its
 * copy. Cancelling is noticed between chunks, and a stopped job ends with an empty expected table.
 */
#include "Vellora/output/DeflickeringProcess.h"

#include "Vellora/output/BitmapDataReader.h"

#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Platform/foundation/ConcurrentPerform.h"
#include "Platform/foundation/WorkPool.h"

#include <algorithm>

namespace vellora {

using Status = ProcessStateData::Status;
using Method = ImageDeflickering::Method;

DeflickeringProcess::DeflickeringProcess(std::shared_ptr<ProcessState> state)
    : DeflickeringProcess(std::move(state), &BitmapDataReader::readLuminance)
{
}

DeflickeringProcess::DeflickeringProcess(std::shared_ptr<ProcessState> state, Measurer measure)
    : GenericProcess(std::move(state)), measurer(std::move(measure))
{
}

void DeflickeringProcess::perform()
{
    const auto data = state()->data();
    if (!data.isProcessing())
        return;
    // A table is made of the measured luminances, whatever the method.
    const bool measures = data.edition.imageDeflickering.method != Method::none || data.forceLuminancesReading
        || data.timelapseExport.content == TimelapseExport::Content::tables;
    if (!measures)
        return;
    state()->mutate([](ProcessStateData& changed) { changed.step = ProcessStateData::Step::deflickering; });
    readLuminances();
    updateExpectedLuminances();
}

void DeflickeringProcess::readLuminances()
{
    // Taken before the table is cleared below: this copy still holds the earlier job's values,
    // which the chunks look up instead of measuring again.
    const auto snapshot = state()->data();
    if (!snapshot.isProcessing())
        return;
    state()->mutate([](ProcessStateData& data) {
        data.progress = 0;
        data.originalLuminances.clear();
    });
    if (snapshot.frames.empty())
        return;

    const auto chunks = corvane::chunked(snapshot.frames.vector(), chunkSize);
    const double frameCount = static_cast<double>(snapshot.frames.size());
    // The frames' disk may be slow to answer: the profile list, an import or a save must not wait for it.
    platform::concurrentPerform(platform::diskWaitPool(), chunks.size(), [&](std::size_t chunkIndex) {
        // A chunk already begun is finished after a cancel; only chunks not yet started are
        // skipped.
        if (!state()->isProcessing())
            return;
        const auto& chunk = chunks[chunkIndex];
        ProcessStateData::Luminances found;
        for (const auto& frame : chunk) {
            if (const auto earlier = snapshot.originalLuminances.constFind(frame.url()); earlier != snapshot.originalLuminances.cend()) {
                found.insert(frame.url(), *earlier);
                continue;
            }
            try {
                found.insert(frame.url(), measurer(frame.url()));
            } catch (...) {
                // The frame keeps no value; the smoothing counts it as mid-grey.
            }
        }
        // Into the job's table itself: a copy of the data for each chunk
        // would copy every value measured so far.
        state()->mutateInPlace([&](ProcessStateData& data) {
            data.originalLuminances.insert(found);
            // Reused and unmeasurable frames count as well, so the shares add up to 1: twelve
            // frames in chunks of 5, 5 and 2 add 5/12, 5/12 and 2/12.
            data.progress += static_cast<double>(chunk.size()) / frameCount;
        });
    });
}

void DeflickeringProcess::updateExpectedLuminances()
{
    const auto data = state()->data();
    // A stopped job may have measured only some frames, and smoothing would take the rest for
    // mid-grey.
    const bool stopped = data.status == Status::cancelled || data.status == Status::failed;
    const auto expected = data.edition.imageDeflickering.method == Method::none || stopped ? ProcessStateData::Luminances()
                                                                                            : computeExpectedLuminances(data);
    state()->mutate([&](ProcessStateData& changed) { changed.expectedLuminances = expected; });
}

ProcessStateData::Luminances DeflickeringProcess::computeExpectedLuminances(const ProcessStateData& data)
{
    const auto count = static_cast<std::int64_t>(data.frames.size());
    const auto window = data.edition.imageDeflickering.window;
    const auto passes = data.edition.imageDeflickering.passes;
    const auto half = window / 2;
    // The window runs from i - half up to, but not including, i + rest. A window of 5 covers two
    // frames on either side; a window of 4 covers two before and one after.
    const auto rest = window - half;

    std::vector<double> values;
    values.reserve(data.frames.size());
    for (const auto& frame : data.frames)
        values.push_back(data.originalLuminances.value(frame.url(), 0.5));

    // A zero window would divide by zero, and without frames the clamp's upper bound would fall
    // below its lower one.
    if (window > 0 && count > 0) {
        for (std::int64_t pass = 0; pass < passes; ++pass) {
            for (std::int64_t i = 0; i < count; ++i) {
                double sum = 0;
                // Past either end the first or last frame is repeated, so the sum has exactly
                // `window` terms.
                for (auto k = i - half; k < i + rest; ++k)
                    sum += values[static_cast<std::size_t>(std::clamp<std::int64_t>(k, 0, count - 1))];
                // Later frames read this new value within the same pass. With 0, 0.9, 0 and a
                // window of 3, the first becomes 0.3 and the second (0.3 + 0.9 + 0) / 3 = 0.4,
                // where averaging from an untouched copy would give 0.3.
                values[static_cast<std::size_t>(i)] = sum / static_cast<double>(window);
            }
        }
    }

    ProcessStateData::Luminances expected;
    for (std::size_t i = 0; i < data.frames.size(); ++i)
        expected.insert(data.frames[i].url(), values[i]);
    return expected;
}

} // namespace vellora
