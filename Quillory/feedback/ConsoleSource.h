#pragma once

#include "Quillory/feedback/ConsoleMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <vector>

namespace quillory {

// Where the console text of a report comes from: the application's own log
// messages since a moment, oldest first.
class ConsoleSource {
public:
    virtual ~ConsoleSource() = default;
    virtual std::vector<ConsoleMessage> messages(const QDateTime& since, const QString& identifier) = 0;
};

} // namespace quillory
