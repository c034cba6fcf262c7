#pragma once

#include <QtCore/QString>

#include <functional>
#include <map>
#include <optional>

namespace quillory {

// Runs a block and turns an exception it throws into an error value, for
// callers that report errors instead of unwinding.
class QYErrorCatcher {
public:
    struct CaughtError {
        // The error's domain: a caught exception's type name.
        QString domain;
        int code = 0;
        // The exception's text under "NSLocalizedFailureReason" when it has one.
        std::map<QString, QString> userInfo;
    };

    static constexpr const char* failureReasonKey = "NSLocalizedFailureReason";

    // True when `block` returns normally; false when it threw a standard
    // exception, whose error goes to `error` when one is given. Anything that
    // is not a standard exception passes through.
    static bool tryExecute(const std::function<void()>& block, std::optional<CaughtError>* error = nullptr);
};

} // namespace quillory
