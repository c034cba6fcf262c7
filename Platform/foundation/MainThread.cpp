#include "Platform/foundation/MainThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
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
    return application != nullptr && QThread::currentThread() == application->thread();
}

void MainThread::async(std::function<void()> work)
{
    QMetaObject::invokeMethod(mainObject(), std::move(work), Qt::QueuedConnection);
}

void MainThread::sync(const std::function<void()>& work)
{
    if (isCurrent()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(mainObject(), [&work] { work(); }, Qt::BlockingQueuedConnection);
}

} // namespace platform
