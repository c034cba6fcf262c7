#pragma once

#include "Vellora/output/TimelapseWriterError.h"

#include <stdexcept>
#include <string>

namespace vellora {

// A `TimelapseWriterError` thrown by a job step, with what is known about
// this occurrence: which frame, what the image library said. `what()` gives
// the error's text followed by the reason.
class TimelapseWriterFailure : public std::runtime_error {
public:
    explicit TimelapseWriterFailure(TimelapseWriterError error, std::string reason = {});

    TimelapseWriterError error() const { return writerError; }
    const std::string& reason() const { return detail; }

private:
    TimelapseWriterError writerError;
    std::string detail;
};

} // namespace vellora
