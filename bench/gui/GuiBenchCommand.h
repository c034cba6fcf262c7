#pragma once

#include <QtCore/QStringList>

// One mode of gui_bench: its name on the command line, a usage line, and the
// function that runs it with the arguments after the name. Runs inside the
// QApplication that gui_bench makes; returns the process's exit code.
struct GuiBenchCommand {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& arguments);
};
