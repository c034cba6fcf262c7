#pragma once

#include "Platform/foundation/Bundle.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <map>
#include <optional>

namespace quillory {

// One message to the feedback web service and its request body.
struct FeedbackContent {
    enum class Kind { suggestion = 0, supportRequest = 1, bugReport = 2, newsletter = 3 };

    // The kind of a raw value from 0 to 3; none for any other.
    static std::optional<Kind> kindFromRawValue(int rawValue);
    // The kind of a raw value from 0 to 3; a bug report for any other.
    static Kind safeKind(int rawValue);
    static int rawValue(Kind kind) { return static_cast<int>(kind); }

    Kind kind = Kind::suggestion;
    QString userName;
    QString userEmail;
    QString message;
    std::optional<std::map<QString, QString>> system;
    std::optional<QString> console;
    std::optional<QString> preferences;

    // The request body: the eleven members always, "console" and
    // "preferences" (Base64 of their UTF-8 text) when set. The bundle facts are
    // read afresh from `bundle` on every call; a missing one is sent empty.
    QJsonObject dictionaryRepresentation(const platform::Bundle& bundle = platform::Bundle::main()) const;
};

} // namespace quillory
