#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace platform {

// One notification to show the user. The user information never leaves the
// process: it comes back with the response when the user activates the
// notification.
struct UserNotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QVariantMap userInfo;
};

} // namespace platform
