/*
 * Logs the message as fatal under the given origin, ending the program.
 */
#include "Corvane/foundation/dispatch/SubscriberMisuse.h"

#include <QtCore/QtGlobal>

namespace corvane {

void stopForSubscriberMisuse(const char* origin, const char* message)
{
    QMessageLogger(origin, __LINE__, nullptr).fatal("%s", message);
}

} // namespace corvane
