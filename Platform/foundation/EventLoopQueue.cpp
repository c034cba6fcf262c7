/*
 * Moves work onto the thread of a Qt object through queued calls. async() wraps the work so that
 * an exception ends in a diagnostic, while sync() stores the exception on the other thread and
 * throws it again on the caller's.
 */
#include "Platform/foundation/EventLoopQueue.h"

#include "Platform/foundation/Diagnostics.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <exception>
#include <string>
#include <utility>

namespace platform {

namespace {

void runReporting(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        reportDiagnostic(DiagnosticStream::standardError, std::string("Uncaught exception in queued work: ") + error.what());
    } catch (...) {
        reportDiagnostic(DiagnosticStream::standardError, "Uncaught exception in queued work");
    }
}

} // namespace

void EventLoopQueue::async(QObject* queue, std::function<void()> work)
{
    QMetaObject::invokeMethod(queue, guarded(std::move(work)), Qt::QueuedConnection);
}

void EventLoopQueue::sync(QObject* queue, const std::function<void()>& work)
{
    // A blocking queued call to the caller's own thread would deadlock, so the work runs here and
    // its exceptions pass straight through.
    if (queue->thread() == QThread::currentThread()) {
        work();
        return;
    }
    std::exception_ptr error;
    // Capturing by reference is sound because this call does not return before the lambda has
    // finished. The target thread must be running its event loop, or the caller keeps waiting.
    QMetaObject::invokeMethod(queue, [&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }, Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

std::function<void()> EventLoopQueue::guarded(std::function<void()> work)
{
    return [work = std::move(work)] { runReporting(work); };
}

} // namespace platform
