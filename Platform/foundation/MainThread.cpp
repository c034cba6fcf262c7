/*
 * Runs work on the thread of the Qt application object by handing that object to EventLoopQueue,
 * so queued and waiting calls share one target.
 */
#include "Platform/foundation/MainThread.h"

#include "Platform/foundation/EventLoopQueue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace platform {

namespace {

QObject* mainObject()
{
    auto* application = QCoreApplication::instance();
    if (application == nullptr)
        qFatal("MainThread requires a QCoreApplication");
    return application;
}

} // namespace

bool MainThread::isCurrent()
{
    auto* application = QCoreApplication::instance();
    // Without an application object this answers false, whereas async and sync end the process
    // through qFatal.
    return application != nullptr && QThread::currentThread() == application->thread();
}

void MainThread::async(std::function<void()> work)
{
    EventLoopQueue::async(mainObject(), std::move(work));
}

void MainThread::sync(const std::function<void()>& work)
{
    EventLoopQueue::sync(mainObject(), work);
}

} // namespace platform
