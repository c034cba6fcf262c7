#pragma once

#include "Platform/desktop/UserNotificationRequest.h"

namespace platform {
class UserNotificationCenter;
}

namespace vellora {

class Document;

// The notification that tells the user an export ended while its window was
// in the background. It names its document by identifier in its user
// information, so that activating it can bring that document's window forward.
class ExportCompletedNotification {
public:
    static constexpr const char* documentIdentifierKey = "DocumentIdentifier";

    static platform::UserNotificationRequest request(const Document& document);
    static void post(const Document& document, platform::UserNotificationCenter& center);
};

} // namespace vellora
