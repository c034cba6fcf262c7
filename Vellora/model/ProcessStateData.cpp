/*
 * Implements the changes a job makes to its data: clearing it for a new run, advancing progress,
 * recording errors and turning them into text.
 */
#include "Vellora/model/ProcessStateData.h"

#include "Corvane/foundation/collections/ArrayHelpers.h"

#include <stdexcept>

namespace vellora {

bool ProcessStateData::isProcessFinished() const
{
    return status == Status::completed || status == Status::cancelled || status == Status::failed;
}

std::vector<QUrl> ProcessStateData::contentsURLs() const
{
    return corvane::compacted(tableFileURL, framesFolderURL, videoFileURL);
}

// Frames, quality of service and activity are not touched, so a second run starts from the same
// frames.
void ProcessStateData::reset()
{
    step = Step::preparing;
    status = Status::configuring;
    progress = 0;
    errors.clear();
    tableFileURL.reset();
    framesFolderURL.reset();
    videoFileURL.reset();
    originalLuminances.clear();
    expectedLuminances.clear();
}

void ProcessStateData::incrementProgress()
{
    // With 4 frames each call adds 0.25; with none, progress stays put instead of dividing by
    // zero.
    if (!frames.empty())
        progress += 1.0 / static_cast<double>(frames.size());
}

void ProcessStateData::registerError(std::exception_ptr error)
{
    errors.push_back(std::move(error));
    // Replaces whatever status was set, which is why ProcessRunner checks for a cancel first.
    status = Status::failed;
}

std::vector<QString> ProcessStateData::errorDescriptions() const
{
    std::vector<QString> texts;
    texts.reserve(errors.size());
    for (const auto& error : errors)
        texts.push_back(description(error));
    return texts;
}

QString ProcessStateData::description(const std::exception_ptr& error)
{
    try {
        // An exception_ptr can only be inspected by rethrowing it; it must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace vellora
