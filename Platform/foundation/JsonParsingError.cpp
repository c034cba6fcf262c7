/*
 * Turns the reason a JSON read failed into the exception's message, fixed at construction, while
 * the reason itself is kept for callers to branch on.
 */
#include "Platform/foundation/JsonParsingError.h"

#include <string>

namespace platform {

namespace {

std::string describe(JsonParsingError::Reason reason, int depthBound)
{
    switch (reason) {
    case JsonParsingError::Reason::notJson:
        return "The given data was not valid JSON.";
    case JsonParsingError::Reason::nestedTooDeeply:
        // Only this message uses the bound: with 64 it ends "(more than 64 levels)."
        return "The given data is nested too deeply (more than " + std::to_string(depthBound) + " levels).";
    case JsonParsingError::Reason::tooManyValues:
        return "The given data holds more values than any document of this application.";
    }
    return {};
}

} // namespace

JsonParsingError::JsonParsingError(Reason reason, int depthBound)
    : std::runtime_error(describe(reason, depthBound)), failure(reason)
{
}

} // namespace platform
