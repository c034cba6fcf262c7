// gui_bench profiles [PROFILES] [--damaged]: stores PROFILES profiles (20,000
// unless told) in the settings of a fresh configuration folder, with one more
// that does not decode when --damaged is given, then, as a user does,
// opens the profiles sheet over them, renames the first, exports the list
// and imports the exported file (which doubles the list); then the send-message
// window stores its sender in those large settings. Prints the main loop's
// longest pause while each one runs to its end (the list shown, the settings
// written, the file written), and, last, the longest of them all.

#include "BenchDocumentWindow.h"
#include "BenchSettingsHome.h"
#include "MainLoopProbe.h"

#include "Vellora/app/profiles/ProfileNameTableCellView.h"
#include "Vellora/app/profiles/ProfileTableView.h"
#include "Vellora/app/profiles/ProfileWindowController.h"
#include "Vellora/profiles/Profile.h"
#include "Vellora/profiles/ProfileManager.h"

#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Quillory/windows/DesktopSendMessageWindowController.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMainWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 stepLimitMs = 600000;

// Profiles as a user keeps them: each its own name and frame rate.
std::vector<vellora::ProfileRecord> benchProfiles(int count)
{
    std::vector<vellora::ProfileRecord> records(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        auto& record = records[static_cast<std::size_t>(index)];
        record.name = QStringLiteral("Profile %1").arg(index);
        record.description = QStringLiteral("Evening light, kept for later");
        record.edition.contentEncoding.fps = 12 + index % 48;
    }
    return records;
}

// True once no work runs on the shared pool and what it handed over has been served.
bool backgroundWorkEnded()
{
    if (platform::workPool().activeThreadCount() != 0)
        return false;
    QCoreApplication::sendPostedEvents();
    return platform::workPool().activeThreadCount() == 0;
}

// Runs `step` from the main loop, then serves the loop until `done` holds and
// the background work has ended; gives the loop's longest pause meanwhile, or
// a negative value when the step did not end in time.
double longestPauseOf(const std::function<void()>& step, const std::function<bool()>& done)
{
    MainLoopProbe probe;
    probe.start();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        step();
        ran = true;
    });
    const bool ended = serveMainLoopUntil([&] { return ran && done() && backgroundWorkEnded(); }, stepLimitMs);
    // What the step left for later turns of the loop (layout, painting) is measured too.
    serveMainLoopUntil([] { return false; }, 200);
    probe.stop();
    return ended ? probe.longest() : -1;
}

} // namespace

int runProfilesBench(const QStringList& arguments)
{
    QStringList rest = arguments;
    const bool damaged = rest.removeAll(QStringLiteral("--damaged")) > 0;
    bool readable = true;
    const int count = rest.isEmpty() ? 20000 : rest[0].toInt(&readable);
    if (rest.size() > 1 || !readable || count < 1) {
        std::fprintf(stderr, "usage: gui_bench profiles [PROFILES] [--damaged]\n");
        return 2;
    }
    const BenchSettingsHome home;
    if (!home.isValid())
        return 1;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    QByteArray stored = corvane::JSONEncoder(corvane::JSONEncoder::prettyPrinted).encode(benchProfiles(count));
    // A last profile without its settings: the list is copied aside and the others stored in its place.
    if (damaged)
        stored.insert(stored.lastIndexOf(']'), QByteArrayLiteral(",\n  {\"name\": \"Lost\", \"description\": \"\"}\n"));
    defaults.setObject(vellora::ProfileManager::userDefaultsKey(), platform::PropertyListValue(stored));
    if (!defaults.synchronize())
        return 1;
    std::printf("profiles: %d%s, stored MB: %.1f\n", count, damaged ? " and one damaged" : "", static_cast<double>(stored.size()) / (1024 * 1024));

    QMainWindow parent;
    parent.resize(1280, 800);
    parent.show();
    serveMainLoopUntil([] { return false; }, 200);

    std::unique_ptr<vellora::ProfileWindowController> sheet;
    const auto listed = [&](int rows) {
        return [&sheet, rows] { return sheet && sheet->profileTableView()->model()->rowCount() == rows; };
    };
    const double openPause = longestPauseOf(
        [&] {
            sheet = std::make_unique<vellora::ProfileWindowController>();
            sheet->beginSheet(&parent);
        },
        listed(count));

    vellora::ProfileManager& manager = vellora::ProfileManager::shared();
    const QByteArray before = defaults.dataForKey(vellora::ProfileManager::userDefaultsKey()).value_or(QByteArray());
    const double renamePause = longestPauseOf(
        [&] {
            manager.selectFirstProfile();
            sheet->renameSelectedProfile();
            if (auto* cell = sheet->profileTableView()->findChild<vellora::ProfileNameTableCellView*>()) {
                cell->setText(QStringLiteral("Blue hour"));
                QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(cell, &returnKey);
            }
        },
        [&] { return defaults.dataForKey(vellora::ProfileManager::userDefaultsKey()) != before; });

    const QString exported = QDir(home.path()).filePath(QStringLiteral("exported.json"));
    const double exportPause = longestPauseOf([&] { sheet->exportProfiles(exported); }, [&] { return QFileInfo::exists(exported); });

    const double importPause = longestPauseOf([&] { sheet->importProfiles(exported); }, listed(2 * count));

    sheet.reset();
    QFileInfo settingsFile(QDir(home.path()).filePath(QStringLiteral("config/vellora/")) + QString::fromLatin1(platform::UserDefaults::standardSuiteName)
        + QStringLiteral(".json"));
    const QDateTime settingsWritten = settingsFile.lastModified();
    quillory::DesktopSendMessageWindowController sendMessage;
    sendMessage.presentWindow(false);
    serveMainLoopUntil([] { return false; }, 200);
    const double senderPause = longestPauseOf([&] { sendMessage.saveSender(); }, [&] {
        settingsFile.refresh();
        return settingsFile.lastModified() != settingsWritten;
    });
    sendMessage.dismissWindow();
    const bool renamed = !manager.profiles().empty() && manager.profiles().front()->name() == QStringLiteral("Blue hour");
    std::printf("renamed: %s, listed after import: %zu\n", renamed ? "yes" : "no", manager.profiles().size());
    std::printf("open longest pause ms: %.1f\n", openPause);
    std::printf("rename longest pause ms: %.1f\n", renamePause);
    std::printf("export longest pause ms: %.1f\n", exportPause);
    std::printf("import longest pause ms: %.1f\n", importPause);
    std::printf("settings MB: %.1f, sender saved longest pause ms: %.1f\n", static_cast<double>(settingsFile.size()) / (1024 * 1024), senderPause);
    if (std::min({openPause, renamePause, exportPause, importPause, senderPause}) < 0) {
        std::fprintf(stderr, "a step did not end within %lld s\n", static_cast<long long>(stepLimitMs / 1000));
        return 1;
    }
    std::printf("main-loop longest pause ms: %.1f\n", std::max({openPause, renamePause, exportPause, importPause, senderPause}));
    return 0;
}
