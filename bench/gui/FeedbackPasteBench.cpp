// gui_bench feedback-paste [PASTED [SET]]: shows the send-message window
// offscreen, pastes PASTED characters (300,000 unless told) without a line
// break into its message as a user's Ctrl+V does, then sets SET characters
// (5,000,000 unless told) as the message's whole text through its
// accessibility text interface, as a screen reader or voice control does.
// Prints how much of each the message kept, the longest time each step took,
// and, last, the main loop's longest pause over both.

#include "BenchDocumentWindow.h"
#include "MainLoopProbe.h"

#include "Quillory/windows/DesktopSendMessageWindowController.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThreadPool>
#include <QtGui/QAccessible>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <cstdio>

int runFeedbackPasteBench(const QStringList& arguments)
{
    bool pastedReadable = true;
    bool setReadable = true;
    const int pasted = arguments.size() > 0 ? arguments[0].toInt(&pastedReadable) : 300000;
    const int set = arguments.size() > 1 ? arguments[1].toInt(&setReadable) : 5000000;
    if (arguments.size() > 2 || !pastedReadable || !setReadable || pasted < 0 || set < 0) {
        std::fprintf(stderr, "usage: gui_bench feedback-paste [PASTED [SET]]\n");
        return 2;
    }
    quillory::DesktopSendMessageWindowController window;
    window.presentWindow(false);
    serveMainLoopUntil([] { return false; }, 200);
    quillory::DesktopValidationTextView& message = *window.messageTextView;
    message.setFocus();

    MainLoopProbe probe;
    probe.start();
    QGuiApplication::clipboard()->setText(QString(pasted, QLatin1Char('a')));
    const double pasteMs = runFromMainLoop([&] { message.paste(); });
    const qsizetype keptFromPaste = message.text().size();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&message);
    QAccessibleEditableTextInterface* editable = accessible ? accessible->editableTextInterface() : nullptr;
    if (!editable) {
        std::fprintf(stderr, "the message has no accessibility text interface\n");
        return 1;
    }
    const QString whole(set, QLatin1Char('b'));
    const double setMs = runFromMainLoop([&] { editable->replaceText(0, accessible->textInterface()->characterCount(), whole); });
    const qsizetype keptFromSet = message.text().size();
    probe.stop();
    window.dismissWindow();
    platform::workPool().waitForDone();

    std::printf("pasted characters: %d, kept: %lld\n", pasted, static_cast<long long>(keptFromPaste));
    std::printf("set characters: %d, kept: %lld\n", set, static_cast<long long>(keptFromSet));
    std::printf("paste ms: %.1f\n", pasteMs);
    std::printf("accessibility set ms: %.1f\n", setMs);
    std::printf("main-loop longest pause ms: %.1f\n", probe.longest());
    return 0;
}
