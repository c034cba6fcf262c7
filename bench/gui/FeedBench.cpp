// gui_bench feed [SHAPE...]: checks for updates as the user's menu item does,
// against a server on this machine that answers with a feed of SHAPE (all
// shapes unless told), each near the largest answer the check reads:
//   attributes     one element with as many attributes as fit
//   items          as many releases as fit
//   nesting        elements each inside the one before
//   text           one text as long as fits
//   references     a text written as character references
//   version-text   one newer release whose version is a 900 KB text
// The outcome is told in the shared alert presenter's own message box, which
// the bench closes as soon as it shows. Prints, for each shape, what the
// alert said, its size and the main loop's longest pause, and, last, the
// longest pause over all shapes.

#include "BenchDocumentWindow.h"
#include "MainLoopProbe.h"

#include "Quillory/tests/support/LoopbackRules.h"
#include "Quillory/tests/support/LoopbackServer.h"
#include "Quillory/updates/FeedUpdater.h"

#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The largest answer the check reads, less room for the feed around the shape.
constexpr qsizetype shapeBytes = 1024 * 1024 - 512;

QByteArray feedAround(const QByteArray& channelContent)
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Vellora</title>" + channelContent + "</channel></rss>";
}

QByteArray repeatedToFill(const QByteArray& piece, qsizetype bytes)
{
    return piece.repeated(std::max<qsizetype>(1, bytes / piece.size()));
}

QByteArray attributesShape()
{
    QByteArray attributes;
    for (int index = 0; attributes.size() < shapeBytes; ++index)
        attributes += " a" + QByteArray::number(index) + "=\"\"";
    return feedAround("<item" + attributes + "/>");
}

QByteArray itemsShape()
{
    return feedAround(repeatedToFill("<item><version>1.0.1</version><link>https://orvalent.example/vellora/1.0.1</link></item>", shapeBytes));
}

QByteArray nestingShape()
{
    // Each "<a>" closes as "</a>": three bytes of seven open.
    const QByteArray opening = repeatedToFill("<a>", shapeBytes / 7 * 3);
    QByteArray closing = opening;
    closing.replace("<a>", "</a>");
    return feedAround(opening + closing);
}

QByteArray textShape()
{
    return feedAround("<title>" + repeatedToFill("Vellora ", shapeBytes) + "</title>");
}

QByteArray referencesShape()
{
    return feedAround("<title>" + repeatedToFill("&#x56;", shapeBytes) + "</title>");
}

QByteArray versionTextShape()
{
    return feedAround("<item><version>2.0 " + repeatedToFill("Vellora ", 900 * 1024) + "</version><link>https://orvalent.example/vellora/2.0</link></item>");
}

const std::map<QString, std::function<QByteArray()>>& shapes()
{
    static const std::map<QString, std::function<QByteArray()>> made{
        {QStringLiteral("attributes"), attributesShape},
        {QStringLiteral("items"), itemsShape},
        {QStringLiteral("nesting"), nestingShape},
        {QStringLiteral("text"), textShape},
        {QStringLiteral("references"), referencesShape},
        {QStringLiteral("version-text"), versionTextShape},
    };
    return made;
}

struct CheckOutcome {
    QString told;
    QSize alertSize;
    double longestPauseMs = 0;
};

// One interactive check of a feed that answers `feed`; the alert it ends
// with is closed as soon as it shows.
CheckOutcome checkAgainst(const QByteArray& feed)
{
    quillory_testing::LoopbackServer server([&](const quillory_testing::LoopbackServer::Request&) {
        return quillory_testing::LoopbackServer::httpAnswer(feed, 200, "application/rss+xml");
    });
    quillory::FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), quillory::FeedVersion::fromString(QStringLiteral("1.0")),
        quillory_testing::loopbackRules(std::chrono::minutes(10)));
    CheckOutcome outcome;
    bool told = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        outcome.told = box->text();
        outcome.alertSize = box->size();
        told = true;
        box->reject();
    });
    closer.start(20);
    MainLoopProbe probe;
    probe.start();
    updater.checkForUpdates();
    serveMainLoopUntil([&] { return told; }, 30 * 60 * 1000);
    serveMainLoopUntil([] { return false; }, 200);
    probe.stop();
    outcome.longestPauseMs = probe.longest();
    return outcome;
}

} // namespace

int runFeedBench(const QStringList& arguments)
{
    QStringList chosen = arguments;
    if (chosen.isEmpty()) {
        for (const auto& [name, make] : shapes())
            chosen.append(name);
    }
    for (const QString& name : chosen) {
        if (!shapes().contains(name)) {
            std::fprintf(stderr, "usage: gui_bench feed [attributes|items|nesting|text|references|version-text...]\n");
            return 2;
        }
    }
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    double longest = 0;
    for (const QString& name : chosen) {
        const QByteArray feed = shapes().at(name)();
        const CheckOutcome outcome = checkAgainst(feed);
        longest = std::max(longest, outcome.longestPauseMs);
        std::printf("%s (%lld bytes): told \"%s\", alert %dx%d on a %dx%d screen, longest pause ms: %.1f\n", qPrintable(name),
            static_cast<long long>(feed.size()), qPrintable(outcome.told), outcome.alertSize.width(), outcome.alertSize.height(), screen.width(),
            screen.height(), outcome.longestPauseMs);
        std::fflush(stdout);
    }
    std::printf("main-loop longest pause ms: %.1f\n", longest);
    return 0;
}
