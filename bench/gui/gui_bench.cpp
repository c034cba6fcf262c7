// Measures the application's windows while they work: each mode opens a
// window offscreen (most a document's), drives it as a user would and prints
// its figures, the headline figure last.

#include "GuiBenchCommand.h"

#include <QtWidgets/QApplication>

#include <array>
#include <cstdio>
#include <cstring>

// Looks up the first command-line argument in a table of modes and hands the remaining arguments
// to the matching function, whose result becomes the exit status. The functions declared here are
// reached through pointers in that table, so a mode needs a declaration and a row to be callable.
// The application object is built before the lookup, so a mode can open windows at once. A missing
// or unknown mode prints the usage text, which is built from the same rows.
int runChartBench(const QStringList& arguments);
int runEditBench(const QStringList& arguments);
int runExportBench(const QStringList& arguments);
int runFeedBench(const QStringList& arguments);
int runFeedbackPasteBench(const QStringList& arguments);
int runGridBench(const QStringList& arguments);
int runPreviewBench(const QStringList& arguments);
int runProfileRenameBench(const QStringList& arguments);
int runProfilesBench(const QStringList& arguments);
int runReadingBench(const QStringList& arguments);
int runScaleBench(const QStringList& arguments);
int runScrubBench(const QStringList& arguments);
int runSlowDiskBench(const QStringList& arguments);
int runSortBench(const QStringList& arguments);

namespace {

// Each mode adds itself here.
const auto commands = std::to_array<GuiBenchCommand>({
    {"chart", "[FRAMES]", &runChartBench},
    {"edit", "FOLDER [--save-delay MS | --no-save]", &runEditBench},
    {"export", "FOLDER --edition EDITION.json --export EXPORT.json", &runExportBench},
    {"feed", "[SHAPE...]", &runFeedBench},
    {"feedback-paste", "[PASTED [SET]]", &runFeedbackPasteBench},
    {"grid", "FOLDER", &runGridBench},
    {"preview", "FOLDER [--edition EDITION.json]", &runPreviewBench},
    {"profile-rename", "[CHARACTERS]", &runProfileRenameBench},
    {"profiles", "[PROFILES]", &runProfilesBench},
    {"reading", "JPEG [FRAMES...]", &runReadingBench},
    {"scale", "JPEG [FRAMES...]", &runScaleBench},
    {"scrub", "FOLDER", &runScrubBench},
    {"slow-disk", "[WINDOWS]", &runSlowDiskBench},
    {"sort", "JPEG [FRAMES...]", &runSortBench},
});

// Returns 2 so that main can pass it straight on as the exit status.
int usage()
{
    std::fprintf(stderr, "usage:\n");
    for (const auto& command : commands)
        std::fprintf(stderr, "  gui_bench %s %s\n", command.name, command.usage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept, which lets a run show real windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2)
        return usage();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellora"));
    QApplication::setOrganizationDomain(QStringLiteral("orvalent.com"));
    // Drops the program's name and the mode: "gui_bench grid /photos" leaves just "/photos".
    QStringList arguments = QApplication::arguments().mid(2);
    for (const auto& command : commands) {
        if (std::strcmp(command.name, argv[1]) == 0)
            return command.run(arguments);
    }
    return usage();
}
