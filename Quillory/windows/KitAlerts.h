#pragma once

#include "Platform/appkit/Alert.h"

#include <QtCore/QString>

namespace quillory {

// The kit's alerts, with their texts from the kit's string table.
class KitAlerts {
public:
    // The feedback service's host cannot be reached: Cancel, or try anyway.
    static platform::Alert hostNotReachable();
    // A message or subscription failed, with the reason.
    static platform::Alert sendingDidFail(const QString& description);
};

} // namespace quillory
