#include "Quillory/windows/KitAlerts.h"

#include "Quillory/release/LocalizerDumbClass.h"

namespace quillory {

platform::Alert KitAlerts::hostNotReachable()
{
    platform::Alert alert;
    alert.messageText = LocalizerDumbClass::localized(QStringLiteral("HostNotReachableMessageText"));
    alert.informativeText = LocalizerDumbClass::localized(QStringLiteral("HostNotReachableInformativeText"));
    alert.buttonTitles = {LocalizerDumbClass::localized(QStringLiteral("HostNotReachableCancelButtonTitle")),
        LocalizerDumbClass::localized(QStringLiteral("HostNotReachableTryButtonTitle"))};
    return alert;
}

platform::Alert KitAlerts::sendingDidFail(const QString& description)
{
    platform::Alert alert;
    alert.messageText = LocalizerDumbClass::localized(QStringLiteral("SendingDidFailMessageText"));
    alert.informativeText = LocalizerDumbClass::localized(QStringLiteral("SendingDidFailInformativeText")).arg(description);
    alert.buttonTitles = {LocalizerDumbClass::localized(QStringLiteral("SendingDidFailOKButtonTitle"))};
    return alert;
}

} // namespace quillory
