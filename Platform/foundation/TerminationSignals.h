#pragma once

#include <QtCore/QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace platform {

// Turns the signals that ask a process to end (SIGTERM from a logout or a
// service manager, SIGINT from Ctrl+C, SIGHUP from a closed terminal) into
// `received` on the main loop: the handler only writes the signal's number to
// a pipe, which a socket notifier reads, so nothing runs inside the handler.
// While one exists those signals no longer end the process by themselves;
// their earlier handling comes back when it goes. One at a time; main thread
// only.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPending();

    static constexpr std::array<int, 3> handledSignals{SIGTERM, SIGINT, SIGHUP};

    int readEnd = -1;
    int writeEnd = -1;
    QSocketNotifier* notifier = nullptr;
    std::array<struct sigaction, handledSignals.size()> earlier{};
};

} // namespace platform
