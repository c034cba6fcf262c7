/*
 * Checks that a diagnostic comes out as one whole line, newline added, on the stream it names,
 * even when four threads report at once. The tests capture the process's stdout and stderr, so the
 * threads are joined before the text is read.
 */
#include "Platform/foundation/Diagnostics.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using platform::DiagnosticStream;
using platform::reportDiagnostic;

TEST(Diagnostics, EachLineGoesToItsOwnStream)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    reportDiagnostic(DiagnosticStream::standardOutput, "Quadratic curve not supported");
    reportDiagnostic(DiagnosticStream::standardError, "UserDefaults: cannot write");
    const auto error = testing::internal::GetCapturedStderr();
    const auto output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "Quadratic curve not supported\n");
    EXPECT_EQ(error, "UserDefaults: cannot write\n");
}

TEST(Diagnostics, LinesFromSeveralThreadsStayWhole)
{
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([thread] {
            for (int line = 0; line < 50; ++line)
                reportDiagnostic(DiagnosticStream::standardOutput, "thread " + std::to_string(thread) + " line " + std::to_string(line));
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::istringstream lines(testing::internal::GetCapturedStdout());
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.insert(line);
    // Four threads with 50 lines each give 200 different texts. Lines that ran into each other
    // would show as missing or extra entries in the set.
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_EQ(seen.count("thread 3 line 49"), 1u);
}
