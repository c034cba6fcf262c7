#include "Corvane/controls/Relauncher.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QFile>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <filesystem>

using corvane::Relauncher;

namespace {

// A stand-in application that writes its own path and its argument count to a record file.
class StubApplication {
public:
    StubApplication()
    {
        record = QString::fromStdString((folder.path() / "record.txt").string());
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" > '" + record.toStdString() + "'\n";
        const auto stub = folder.write("my app's \"best\" $HOME `id` dir/run me", script);
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
        path = QString::fromStdString(stub.string());
    }

    // The lines the stub wrote, once it has run.
    QStringList recorded(int timeoutMs) const
    {
        vellora_testing::processEventsUntil([&] { return QFile::exists(record) && QFile(record).size() > 0; }, timeoutMs);
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    vellora_testing::TemporaryFolder folder;
    QString record;
    QString path;
};

} // namespace

TEST(Relauncher, TheExecutablePathArrivesIntactAfterTheDelay)
{
    StubApplication stub;
    int terminations = 0;
    Relauncher relauncher;
    relauncher.executablePath = stub.path;
    relauncher.requestTermination = [] { return true; };
    relauncher.terminate = [&] { ++terminations; };
    ASSERT_TRUE(relauncher.relaunch(0.3));
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(QFile::exists(stub.record));
    EXPECT_EQ(stub.recorded(5000), (QStringList{stub.path, "0"}));
}

TEST(Relauncher, ACancelledTerminationStartsNothingAndEndsNothing)
{
    StubApplication stub;
    int terminations = 0;
    Relauncher relauncher;
    relauncher.executablePath = stub.path;
    relauncher.requestTermination = [] { return false; };
    relauncher.terminate = [&] { ++terminations; };
    EXPECT_FALSE(relauncher.relaunch(0));
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(stub.recorded(700).isEmpty());
}

TEST(Relauncher, ANonsenseDelayStillRelaunches)
{
    StubApplication stub;
    ASSERT_TRUE(Relauncher::startDelayed(stub.path, -5));
    EXPECT_EQ(stub.recorded(5000).value(0), stub.path);
}
