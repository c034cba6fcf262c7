/*
 * Translates between error cases and their texts through the one table rawValues: by index from
 * case to text, by search from text to case. The message for what() is built once, at
 * construction.
 */
#include "Vellora/output/TimelapseWriterError.h"

#include <utility>

namespace vellora {

namespace {

// The raw value, then the reason when there is one: what `what()` tells.
std::string fullText(TimelapseWriterError::Case value, const std::string& reason)
{
    std::string text(TimelapseWriterError::rawValues[static_cast<std::size_t>(value)].rawValue);
    if (!reason.empty())
        text += ": " + reason;
    return text;
}

} // namespace

TimelapseWriterError::TimelapseWriterError(Case value, std::string reason)
    : std::runtime_error(fullText(value, reason)), errorCase(value), detail(std::move(reason))
{
}

std::string_view TimelapseWriterError::rawValue() const
{
    return rawValues[static_cast<std::size_t>(errorCase)].rawValue;
}

std::optional<TimelapseWriterError> TimelapseWriterError::fromRawValue(std::string_view rawValue)
{
    // The comparison is exact, so "Invalid destination" finds its case while "invalid destination"
    // gives nullopt.
    for (const RawValueCase& entry : rawValues) {
        if (entry.rawValue == rawValue)
            return TimelapseWriterError(entry.value);
    }
    return std::nullopt;
}

} // namespace vellora
