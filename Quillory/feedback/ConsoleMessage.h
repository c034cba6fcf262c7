#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace quillory {

// One entry of the application's log as the console text reads it; any part
// may be missing.
struct ConsoleMessage {
    std::optional<QDateTime> time;
    std::optional<QString> sender;
    std::optional<QString> message;
};

} // namespace quillory
