#pragma once

#include <QtCore/QString>

#include <optional>

namespace platform {

// Which generic-password items an operation means: those of `service` whose
// attributes match every field that is set. An item is the same item as
// another (a duplicate) when service, account and access group agree.
struct KeychainQuery {
    QString service;
    std::optional<QString> account;
    // The accessibility level, as its attribute text.
    std::optional<QString> accessLevel;
    std::optional<QString> accessGroup;
    std::optional<bool> synchronizable;
};

} // namespace platform
