#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>
#include <map>

namespace quillory {

// A receiver of the release controller's life-cycle fan-out. Each kit service
// answers every event; there are no default answers.
class AppLifeCycleHandler {
public:
    using Options = std::map<QString, QVariant>;

    virtual ~AppLifeCycleHandler() = default;

    virtual void applicationPreparesLaunch() = 0;
    virtual void applicationWillFinishLaunch() = 0;
    virtual void applicationDidFinishLaunch() = 0;
    virtual void applicationDidBecomeActive() = 0;
    virtual void applicationWillResignActive() = 0;
    virtual void applicationWillTerminate() = 0;
    // False keeps the application running.
    virtual bool askCanQuitApplication() = 0;
    virtual void handleEventsForBackgroundURLSession(const QString& identifier, const std::function<void()>& completion) = 0;
    // True when the handler took the URL.
    virtual bool handleSpecialURL(const QUrl& url, const Options& options) = 0;
};

} // namespace quillory
