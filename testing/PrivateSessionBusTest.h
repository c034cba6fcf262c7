#pragma once

#include "testing/PrivateSessionBus.h"

#include <QtDBus/QDBusConnection>
#include <gtest/gtest.h>

namespace vellora_testing {

// A test on the process's private session bus (without a Secret Service);
// skipped when the bus cannot be started.
class PrivateSessionBusTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto failure = startPrivateSessionBus(false);
        if (!failure.empty())
            GTEST_SKIP() << failure;
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }
};

} // namespace vellora_testing
