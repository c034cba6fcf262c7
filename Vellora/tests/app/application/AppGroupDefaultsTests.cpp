/*
 * Checks where the last-used settings are kept: in the app group's own store when it can be
 * opened, otherwise in the standard one. The fallback is played out in a child process that
 * reports through its exit code; the normal case runs in the test process itself.
 */
#include "Vellora/model/SettingsKeys.h"

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using platform::UserDefaults;
using vellora::SettingsKeys;

namespace {

// Run in a process of its own: the suites are opened once per process.
[[noreturn]] void writeThroughTheAppGroupWhileItsFileIsBlocked()
{
    const std::filesystem::path config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    // A folder where the suite's file should be makes the suite unusable.
    std::filesystem::create_directories(config / "vellora" / (std::string(UserDefaults::appGroupSuiteName) + ".json"));
    // The fallback must hand out the very same object, so addresses are compared. Exit code 2
    // means two separate stores, 3 a value that did not reach the standard one.
    if (&UserDefaults::appGroup() != &UserDefaults::standard())
        std::_Exit(2);
    SettingsKeys::appGroupDefaults().set(SettingsKeys::lastImageBlendingWindow(), 7);
    std::_Exit(SettingsKeys::standardDefaults()[SettingsKeys::lastImageBlendingWindow()] == 7 ? 0 : 3);
}

TEST(AppGroupDefaultsTest, WithoutItsSuiteTheLastUsedSettingsLiveInTheStandardDefaults)
{
    EXPECT_EXIT(writeThroughTheAppGroupWhileItsFileIsBlocked(), testing::ExitedWithCode(0), "");
}

TEST(AppGroupDefaultsTest, TheLastUsedSettingsLiveInTheAppGroupSuiteApartFromThePreferences)
{
    // Must hold first: if both names led to one store, the 9 written below would overwrite the 3.
    ASSERT_EQ(UserDefaults::appGroup().suiteName(), UserDefaults::appGroupSuiteName);
    SettingsKeys::standardDefaults().set(SettingsKeys::lastImageBlendingWindow(), 3);
    SettingsKeys::appGroupDefaults().set(SettingsKeys::lastImageBlendingWindow(), 9);
    EXPECT_EQ(SettingsKeys::standardDefaults()[SettingsKeys::lastImageBlendingWindow()], 3);
    EXPECT_EQ(SettingsKeys::appGroupDefaults()[SettingsKeys::lastImageBlendingWindow()], 9);
}

} // namespace
