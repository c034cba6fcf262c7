// gui_bench profile-rename [CHARACTERS]: shows the profiles window offscreen
// over one profile whose name is CHARACTERS letters long (200,000 unless
// told), reads the row's name as a screen reader does (with the system's
// accessibility on when it is), then starts renaming
// it as the Edit menu's Rename does. Prints how many characters the row
// handed over, how long showing the window and starting the rename took and,
// last, the main loop's longest pause over both.

#include "BenchDocumentWindow.h"
#include "BenchSettingsHome.h"
#include "MainLoopProbe.h"

#include "Vellora/app/profiles/ProfileTableView.h"
#include "Vellora/app/profiles/ProfileWindowController.h"
#include "Vellora/profiles/Profile.h"
#include "Vellora/profiles/ProfileManager.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QDialog>

#include <cstdio>
#include <memory>

int runProfileRenameBench(const QStringList& arguments)
{
    bool readable = true;
    const int characters = arguments.size() > 0 ? arguments[0].toInt(&readable) : 200000;
    if (arguments.size() > 1 || !readable || characters < 1) {
        std::fprintf(stderr, "usage: gui_bench profile-rename [CHARACTERS]\n");
        return 2;
    }
    // The profiles are read from and saved to settings of the bench's own.
    const BenchSettingsHome settingsHome;
    if (!settingsHome.isValid())
        return 1;
    vellora::ProfileManager manager;
    auto profile = std::make_shared<vellora::Profile>();
    profile->setName(QString(characters, QLatin1Char('n')));
    manager.append({profile});
    manager.selectLastProfile();

    MainLoopProbe probe;
    probe.start();
    std::unique_ptr<vellora::ProfileWindowController> controller;
    qsizetype readCharacters = 0;
    const double showMs = runFromMainLoop([&] {
        controller = std::make_unique<vellora::ProfileWindowController>(manager);
        controller->window()->show();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(controller->profileTableView());
        readCharacters = list->tableInterface()->cellAt(0, 0)->text(QAccessible::Name).size();
    });
    const double renameMs = runFromMainLoop([&] { controller->renameSelectedProfile(); });
    probe.stop();

    std::printf("accessibility: %s\n", QAccessible::isActive() ? "on" : "off");
    std::printf("name characters: %d, read from the row: %lld\n", characters, static_cast<long long>(readCharacters));
    std::printf("show ms: %.1f\n", showMs);
    std::printf("rename start ms: %.1f\n", renameMs);
    std::printf("main-loop longest pause ms: %.1f\n", probe.longest());
    return 0;
}
