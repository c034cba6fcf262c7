#include "Platform/foundation/TerminationSignals.h"

#include <QtCore/QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace platform {

namespace {

// The pipe's end the handler writes to; -1 when none is installed.
std::atomic<int> handlerPipe{-1};

void forwardSignal(int number)
{
    // Only async-signal-safe calls here; the main loop does the rest.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(handlerPipe.load(), &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    handlerPipe = writeEnd;
    notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts go on, so no other code sees EINTR for it.
    action.sa_flags = SA_RESTART;
    for (std::size_t at = 0; at < handledSignals.size(); ++at)
        ::sigaction(handledSignals[at], &action, &earlier[at]);
}

TerminationSignals::~TerminationSignals()
{
    if (readEnd < 0)
        return;
    delete notifier;
    for (std::size_t at = 0; at < handledSignals.size(); ++at)
        ::sigaction(handledSignals[at], &earlier[at], nullptr);
    handlerPipe = -1;
    ::close(readEnd);
    ::close(writeEnd);
}

void TerminationSignals::readPending()
{
    // Every signal waiting is read before any is told: what a receiver does
    // may turn the main loop, which must not find this notifier half read.
    std::vector<int> numbers;
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(readEnd, bytes, sizeof bytes)) > 0)
        numbers.insert(numbers.end(), bytes, bytes + count);
    for (const int number : numbers)
        Q_EMIT received(number);
}

} // namespace platform
