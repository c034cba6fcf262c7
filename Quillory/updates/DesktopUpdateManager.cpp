/*
 * Decides whether this build can offer updates and passes check requests on to the updater.
 * setupUpdater creates it through the maker given to the constructor, once the sandbox, feed
 * address and public key checks have passed. Until then updater is null: the check methods do
 * nothing and showUpdater returns false.
 */
#include "Quillory/updates/DesktopUpdateManager.h"

#include "Platform/foundation/Diagnostics.h"
#include "Quillory/feedback/NetworkExchange.h"
#include "Quillory/feedback/QYSystemProfile.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/updates/FeedUpdater.h"


namespace quillory {

namespace {

void printLine(const QString& text)
{
    platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, text.toStdString());
}

} // namespace

DesktopUpdateManager::UpdaterMaker DesktopUpdateManager::standardUpdaterMaker()
{
    return [](const QUrl& feedURL) { return std::make_unique<FeedUpdater>(feedURL); };
}

DesktopUpdateManager::DesktopUpdateManager(ReleaseController& releaseController_, UpdaterMaker makeUpdater_, platform::Bundle bundle_)
    : UpdateManager(releaseController_), makeUpdater(std::move(makeUpdater_)), bundle(std::move(bundle_))
{
}

DesktopUpdateManager::~DesktopUpdateManager() = default;

// The result tells whether there is an updater to ask, not whether an update was found.
bool DesktopUpdateManager::showUpdater(bool inBackground)
{
    if (!updater)
        return false;
    if (inBackground)
        checkForUpdatesInBackground();
    else
        checkForUpdates();
    return true;
}

// A second call after a success changes nothing. After a refused setup updater is still null, so a
// later call goes through the checks again.
void DesktopUpdateManager::setupUpdater()
{
    if (updater)
        return;
    if (QYSystemProfile::isSandboxingEnabled()) {
        printLine(QStringLiteral("Software updates require the sandbox to be disabled."));
        return;
    }
    const QString feed = QYSystemProfile::bundleUpdateFeedURL(bundle);
    const QString publicKey = QYSystemProfile::bundleUpdatePublicKey(bundle);
    // A build that names neither has no updates to offer, which needs no word.
    if (feed.isEmpty() && publicKey.isEmpty())
        return;
    if (feed.isEmpty()) {
        printLine(QStringLiteral("%1 is not set in the bundle information.").arg(QLatin1String(QYSystemProfile::QYUpdateFeedURLInfoKey)));
        printLine(QStringLiteral("Expected: an https address of an update feed, such as https://www.example.com/vellora/appcast.xml"));
        return;
    }
    // The updater reads only https feeds: any other address could never be
    // checked, so the build has no feed to offer.
    if (!NetworkExchange::isPermittedAddress(QUrl(feed), {})) {
        printLine(QStringLiteral("%1 is not an https address (%2): updates are not checked.")
                      .arg(QLatin1String(QYSystemProfile::QYUpdateFeedURLInfoKey), feed));
        return;
    }
    if (publicKey.isEmpty()) {
        printLine(QStringLiteral("%1 is not set in the bundle information.").arg(QLatin1String(QYSystemProfile::QYUpdatePublicKeyInfoKey)));
        printLine(QStringLiteral("Expected: the Base64 text of the public key that signs the releases"));
        return;
    }
    updater = makeUpdater(QUrl(feed));
    const auto& configuration = releaseController().configuration();
    // Automatic checks are on unless a configuration turns them off: a missing configuration and
    // an unset value both count as true. The check at launch is the reverse and needs an explicit
    // true. The setting is applied before that first check starts.
    updater->setAutomaticallyChecksForUpdates(!configuration || configuration->checkForUpdatesAutomatically.value_or(true));
    if (configuration && configuration->checkForUpdatesAtLaunch.value_or(false))
        updater->checkForUpdatesInBackground();
}

void DesktopUpdateManager::checkForUpdates()
{
    if (updater)
        updater->checkForUpdates();
}

void DesktopUpdateManager::checkForUpdatesInBackground()
{
    if (updater)
        updater->checkForUpdatesInBackground();
}

} // namespace quillory
