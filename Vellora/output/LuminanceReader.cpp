#include "Vellora/output/LuminanceReader.h"

#include "Vellora/output/DeflickeringProcess.h"

#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QSet>
#include <QtCore/QThreadPool>

namespace vellora {

namespace {

QSet<QUrl> frameURLs(const std::vector<TimelapseFrame>& frames)
{
    QSet<QUrl> urls;
    for (const auto& frame : frames)
        urls.insert(frame.url());
    return urls;
}

} // namespace

const std::string& LuminanceReader::didChangeStateNotification()
{
    static const std::string name = "LuminanceReaderDidChangeStateNotification";
    return name;
}

std::shared_ptr<LuminanceReader> LuminanceReader::make(std::shared_ptr<Timelapse> timelapse)
{
    auto reader = std::shared_ptr<LuminanceReader>(new LuminanceReader(timelapse));
    reader->timelapseDidChangeSubscriber->objects = {corvane::OpaqueWeakValue(timelapse)};
    reader->timelapseDidChangeSubscriber->subscribe(reader, [](LuminanceReader& target, const platform::Notification&) { target.timelapseDidChange(); });
    return reader;
}

LuminanceReader::LuminanceReader(std::shared_ptr<Timelapse> timelapse)
    : privateTimelapse(std::move(timelapse)), timelapseDidChangeSubscriber(makeTimelapseDidChangeSubscriber())
{
}

LuminanceReader::~LuminanceReader()
{
    timelapseDidChangeSubscriber->unsubscribe();
    privateState->onSet({});
}

bool LuminanceReader::hasSameFrames() const
{
    // Every change of the frames asks; the sets are made only when the lists differ and neither is empty.
    const SharedFrames read = privateState->frames();
    const auto& frames = privateTimelapse->frames();
    if (read.empty() || frames.empty())
        return read.empty() == frames.empty();
    return read == frames || frameURLs(read.vector()) == frameURLs(frames);
}

bool LuminanceReader::hasSameDeflickering() const
{
    const ImageDeflickering current = privateState->read([](const ProcessStateData& data) { return data.edition.imageDeflickering; });
    const auto& wanted = privateTimelapse->edition().imageDeflickering;
    auto differences = current.diff(wanted);
    differences.erase(ImageDeflickering::CodingKeys::method);
    const bool currentOn = current.method != ImageDeflickering::Method::none;
    const bool wantedOn = wanted.method != ImageDeflickering::Method::none;
    return differences.empty() && currentOn == wantedOn;
}

bool LuminanceReader::holdsEveryValue() const
{
    // Counted against distinct frames: a time-lapse may show a file twice,
    // and its value is kept once. The time-lapse's frames are the reading's
    // as a set, so the reading's are counted, once while they stay the same.
    return privateState->read([this](const ProcessStateData& data) {
        if (data.originalLuminances.empty())
            return privateTimelapse->frames().empty();
        return static_cast<std::size_t>(data.originalLuminances.size()) == distinctFrameCount(data.frames);
    });
}

void LuminanceReader::countFramesInBackground(const SharedFrames& frames)
{
    platform::workPool().start([weakSelf = weak_from_this(), frames] {
        const auto count = static_cast<std::size_t>(frameURLs(frames.vector()).size());
        platform::MainThread::async([weakSelf, frames, count] {
            // A count for a reading that a newer one replaced would push out the newer one's.
            const auto self = weakSelf.lock();
            if (self && self->privateState->read([&](const ProcessStateData& data) { return data.frames == frames; }))
                self->countedFrames.emplace(frames, count);
        });
    });
}

std::size_t LuminanceReader::distinctFrameCount(const SharedFrames& frames) const
{
    if (!countedFrames || !(countedFrames->first == frames))
        countedFrames.emplace(frames, static_cast<std::size_t>(frameURLs(frames.vector()).size()));
    return countedFrames->second;
}

bool LuminanceReader::areValuesValid() const
{
    return hasSameFrames() && hasSameDeflickering() && holdsEveryValue();
}

void LuminanceReader::readLuminances()
{
    if (hasSameFrames() && hasSameDeflickering() && holdsEveryValue())
        return;
    const auto old = state();
    privateState->onSet({});
    if (privateRunner)
        privateRunner->cancel();

    ProcessStateData data;
    data.qualityOfService = ProcessStateData::QualityOfService::userInitiated;
    data.frames = privateTimelapse->frames();
    data.edition = privateTimelapse->edition();
    data.timelapseExport = privateTimelapse->timelapseExport();
    data.forceLuminancesReading = true;
    data.originalLuminances = old.originalLuminances;
    data.expectedLuminances = old.expectedLuminances;

    auto state = ProcessState::make(std::move(data));
    state->onSet([weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock())
            self->post();
    });
    privateRunner = ProcessRunner::make(state, {ProcessRunner::step<DeflickeringProcess>()});
    earlierReadingsChanges += privateState->changeCount() + 1;
    privateState = std::move(state);
    countFramesInBackground(privateState->frames());
    privateRunner->perform();
    post();
}

void LuminanceReader::generateChart()
{
    if (canGenerateChart())
        readLuminances();
}

void LuminanceReader::cancelChart()
{
    if (isProcessing() && privateRunner)
        privateRunner->cancel();
}

void LuminanceReader::timelapseDidChange()
{
    if (isProcessing()) {
        readLuminances();
        return;
    }
    // The values held for the frames follow the deflickering settings; a
    // time-lapse without frames has none to hold, nor to read. Any other
    // change leaves them as they are, without a look at every frame.
    if (!privateTimelapse->frames().empty() && !hasSameDeflickering() && hasSameFrames() && holdsEveryValue())
        readLuminances();
}

void LuminanceReader::post()
{
    platform::NotificationCenter::defaultCenter().post(didChangeStateNotification(), this);
}

} // namespace vellora
