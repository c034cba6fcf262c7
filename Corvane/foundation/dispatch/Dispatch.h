#pragma once

#include "Platform/foundation/MainThread.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>

#include <functional>
#include <semaphore>
#include <type_traits>

// A "queue" here is the thread of a Qt object (its event loop runs the work in
// order); the main queue is the application object.
namespace corvane {

// Runs `block` on the main thread and gives its result, passing on what it
// throws. On the main thread it runs at once; from another thread the caller
// waits until the main thread's event loop has run it, so it must not be
// called from a thread the main thread is waiting for.
template <typename Block>
auto safeSyncInMain(Block&& block) -> std::invoke_result_t<Block&>
{
    return platform::MainThread::syncResult(block);
}

// Runs `block` on the thread of `queue`. Synchronized, the caller waits (and
// the block runs at once when the caller already is on that thread, where
// waiting would never end); otherwise it returns at once.
void execute(QObject* queue, bool synchronized, std::function<void()> block);

// Runs `block` on the thread of `queue` once `until` has come; a moment in the
// past runs it at the next turn of that thread's event loop.
void async(QObject* queue, const QDateTime& until, std::function<void()> block);

// Waits on or signals `semaphore` `count` times in a row; a negative count
// stops the program.
void wait(std::counting_semaphore<>& semaphore, int count);
void signal(std::counting_semaphore<>& semaphore, int count);

} // namespace corvane
