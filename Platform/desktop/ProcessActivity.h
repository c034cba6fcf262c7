#pragma once

#include <QtCore/QString>

#include <memory>

namespace platform {

// Keeps the computer from going to sleep while long work runs: the activity
// lasts as long as its token. Without a login manager to ask, the token holds
// nothing and the work simply runs.
class ProcessActivity {
public:
    ProcessActivity() = delete;

    static std::shared_ptr<void> begin(const QString& reason);
};

} // namespace platform
