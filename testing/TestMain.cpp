#include "Platform/foundation/BackgroundWork.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#ifdef VELLORA_TEST_WIDGETS
#include "Platform/appkit/DarkLook.h"
#include "Platform/appkit/GatedAccessible.h"

#include <QtWidgets/QApplication>
using TestApplication = QApplication;
#else
#include <QtCore/QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

// Every test process ends with the renders and jobs its tests started: one
// that handed its result over after the application object had gone would
// find no main thread to take it.
class BackgroundWorkEnvironment : public testing::Environment {
public:
    void TearDown() override { EXPECT_TRUE(platform::finishBackgroundWork(std::chrono::seconds(20))) << "background work still ran"; }
};

} // namespace

// Every test process gets its own configuration, cache, data and state folders,
// so no test reads or writes the user's real settings or windows.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new BackgroundWorkEnvironment);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath("cache").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", QDir(home.path()).filePath("state").toUtf8());
    TestApplication application(argc, argv);
#ifdef VELLORA_TEST_WIDGETS
    platform::DarkLook::apply();
    platform::GatedAccessible::install();
#endif
    return RUN_ALL_TESTS();
}
