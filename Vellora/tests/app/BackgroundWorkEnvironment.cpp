#include "Vellora/app/application/BackgroundWork.h"

#include <gtest/gtest.h>

namespace {

// Every test process ends with the renders and jobs its tests started: one
// that ended after the application object could not hand its result over.
class BackgroundWorkEnvironment : public testing::Environment {
public:
    void TearDown() override { EXPECT_TRUE(vellora::finishBackgroundWork(std::chrono::seconds(20))); }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new BackgroundWorkEnvironment);

} // namespace
