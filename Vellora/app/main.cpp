#include "Vellora/app/application/AppController.h"

#include "Platform/appkit/ApplicationLifecycle.h"
#include "Platform/appkit/DocumentController.h"
#include "Platform/appkit/WindowRestoration.h"
#include "Platform/desktop/SingleInstance.h"
#include "Platform/desktop/UserNotificationCenter.h"
#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/UserDefaultsSuites.h"
#include "Quillory/feedback/QYSystemProfile.h"
#include "Quillory/release/ReleaseController.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellora"));
    QApplication::setOrganizationDomain(QStringLiteral("orvalent.com"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.orvalent.vellora"));
    // Under the name a report's console text looks for in the journal.
    platform::reportDiagnosticsToJournal(quillory::QYSystemProfile::bundleName().value_or(QString()).toStdString());

    // Files and folders named on the command line (a desktop entry's file
    // arguments) are open events. One instance runs per session: a later
    // launch hands them to the running one and leaves before showing anything.
    // Read from the bytes the application left of the command line, so that a
    // path that is no UTF-8 still names its folder.
    std::error_code noWorkingDirectory;
    const QList<QUrl> urls = platform::SingleInstance::urlsFromArguments(
        platform::SingleInstance::commandLineArguments(argc, argv, std::filesystem::current_path(noWorkingDirectory)), QDir::currentPath());
    platform::SingleInstance instance;
    switch (instance.claim(urls)) {
    case platform::SingleInstance::Claim::forwarded:
        return 0;
    case platform::SingleInstance::Claim::forwardingFailed:
        std::fputs("Vellora is already running but did not answer.\n", stderr);
        return 1;
    case platform::SingleInstance::Claim::running:
    case platform::SingleInstance::Claim::withoutSessionBus:
        break;
    }

    auto& documents = platform::DocumentController::shared();
    platform::WindowRestoration restoration;
    vellora::AppController controller({documents, quillory::ReleaseController::shared(), restoration, platform::UserNotificationCenter::current()});
    platform::ApplicationLifecycle lifecycle(controller, documents);
    controller.setLifecycle(&lifecycle);
    QObject::connect(&instance, &platform::SingleInstance::openURLsRequested, &lifecycle, &platform::ApplicationLifecycle::openURLs);
    // The windows are saved by then: a launch while work left running still
    // ends (a read on a slow disk) is an instance of its own and shows them.
    QObject::connect(&lifecycle, &platform::ApplicationLifecycle::documentsClosed, &instance, [&instance] {
        platform::UserDefaultsSuites::shared().saveAll();
        instance.release();
    });

    lifecycle.quitOnTerminationSignals();
    lifecycle.finishLaunching(urls);
    const int status = QApplication::exec();
    lifecycle.endAfterMainLoop(status);
    return status;
}
