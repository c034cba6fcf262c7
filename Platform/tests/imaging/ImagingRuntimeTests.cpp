#include "Platform/imaging/ImagingRuntime.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <gtest/gtest.h>

#include <unistd.h>

// Starting the image library on any thread writes nothing into the
// environment, which other threads may be reading: in a process started
// without the library's note of its folder, as a user's is.
TEST(ImagingRuntimeTest, StartingTheLibraryLeavesTheEnvironmentAsItWas)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VIPSHOME"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ImagingRuntimeTest.DISABLED_StartsWithoutWritingTheEnvironment")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

TEST(ImagingRuntimeTest, DISABLED_StartsWithoutWritingTheEnvironment)
{
    char** const before = environ;
    platform::ImagingRuntime::ensureStarted();
    EXPECT_EQ(environ, before);
    EXPECT_FALSE(qEnvironmentVariableIsEmpty("VIPSHOME"));
}
