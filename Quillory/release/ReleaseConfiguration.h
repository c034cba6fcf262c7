#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace quillory {

// Everything the application tells the kit about itself: the feedback service,
// the store identifiers, the update preferences, the catalogue and
// acknowledgements resources, the app-group defaults and the open-file handler.
// A value: copies are independent (the user-defaults suite is shared, as a
// reference is).
struct ReleaseConfiguration {
    using OpenFileURLsHandler = std::function<void(const std::vector<QUrl>&)>;

    ReleaseConfiguration();

    std::optional<QString> feedbackServer;
    std::optional<QString> feedbackKey;
    std::vector<QString> feedbackExcludedKeys;
    QDateTime feedbackConsoleLogDate;
    int feedbackConsoleLength = 2000;
    bool feedbackEnableAttachments = false;
    std::optional<QString> freeAppleStoreID;
    std::optional<QString> paidAppleStoreID;
    std::optional<bool> checkForUpdatesAtLaunch;
    std::optional<bool> checkForUpdatesAutomatically;
    std::optional<QString> currentProductName;
    std::optional<QString> marketingFilename;
    std::optional<QString> marketingTableName;
    std::optional<QString> referencesFilename;
    OpenFileURLsHandler openFileURLsHandler;
    platform::UserDefaults* groupUserDefaults = nullptr;

    std::optional<QUrl> freeAppleStoreURL() const;
    std::optional<QUrl> freeAppleStoreReviewURL() const;
    std::optional<QUrl> paidAppleStoreURL() const;
    std::optional<QUrl> paidAppleStoreReviewURL() const;

    // The feedback service key this build was configured with; none when the
    // build setting is empty, which leaves feedback sending off.
    static std::optional<QString> builtFeedbackKey();
};

} // namespace quillory
