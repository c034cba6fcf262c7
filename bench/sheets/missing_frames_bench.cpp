// Times the sheet a relaunched window shows for the frames it could not find,
// for a window whose frames all lie in folders of their own.
//
//   missing_frames_bench [FOLDERS]
//
// Makes the sheet's texts for FOLDERS missing frames (default 100,000), each
// in a folder of its own, three times. Prints the texts' length and the best
// time, then "folders/s: X" last.

#include "Vellora/app/MissingFramesAlert.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QUrl>

#include <algorithm>
#include <cstdio>
#include <limits>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool valid = true;
    const int folders = arguments.size() > 1 ? arguments[1].toInt(&valid) : 100'000;
    if (!valid || folders < 1 || arguments.size() > 2) {
        std::fprintf(stderr, "usage: missing_frames_bench [FOLDERS]\n");
        return 2;
    }
    QList<QUrl> missing;
    missing.reserve(folders);
    for (int folder = 0; folder < folders; ++folder)
        missing.append(QUrl::fromLocalFile(QStringLiteral("/media/ext/shoot-%1/IMG_0001.jpg").arg(folder)));

    qint64 best = std::numeric_limits<qint64>::max();
    qsizetype textLength = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        const platform::Alert alert = vellora::MissingFramesAlert::alert(missing);
        best = std::min(best, clock.nsecsElapsed());
        textLength = alert.messageText.size() + alert.informativeText.size();
    }
    std::printf("missing frames: %d in as many folders\n", folders);
    std::printf("sheet text: %lld characters\n", static_cast<long long>(textLength));
    std::printf("best of 3: %.1f ms\n", static_cast<double>(best) / 1e6);
    std::printf("folders/s: %.0f\n", folders / (static_cast<double>(std::max<qint64>(best, 1)) / 1e9));
    return 0;
}
