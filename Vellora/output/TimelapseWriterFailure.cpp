/*
 * Builds the exception text once, when the failure is made, by joining the error's text and the
 * optional reason.
 */
#include "Vellora/output/TimelapseWriterFailure.h"

#include <utility>

namespace vellora {

namespace {

std::string fullText(TimelapseWriterError error, const std::string& reason)
{
    std::string text(error.rawText());
    if (!reason.empty())
        text += ": " + reason;
    return text;
}

} // namespace

// The base class is initialised first, so fullText() reads the reason before it is moved into
// detail.
TimelapseWriterFailure::TimelapseWriterFailure(TimelapseWriterError error, std::string reason)
    : std::runtime_error(fullText(error, reason)), writerError(error), detail(std::move(reason))
{
}

} // namespace vellora
