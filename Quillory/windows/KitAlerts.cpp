/*
 * Fills alerts with localized texts and returns them; showing them and acting on the answer is
 * left to the caller.
 */
#include "Quillory/windows/KitAlerts.h"

#include "Quillory/release/LocalizerDumbClass.h"

namespace quillory {

namespace {

// A reason as a sentence of the alert: the transport's own texts end without a full stop.
QString asSentence(const QString& reason)
{
    // "Timed out" becomes "Timed out.", while "Failed!" stays as it is. The empty test comes first
    // because back() needs at least one character.
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty() || QStringLiteral(".!?").contains(trimmed.back()))
        return trimmed;
    return trimmed + QLatin1Char('.');
}

} // namespace

platform::Alert KitAlerts::hostNotReachable()
{
    platform::Alert alert;
    alert.messageText = LocalizerDumbClass::localized(QStringLiteral("HostNotReachableMessageText"));
    alert.informativeText = LocalizerDumbClass::localized(QStringLiteral("HostNotReachableInformativeText"));
    // Cancel comes first and trying second; code that tells the buttons apart by position depends
    // on this order.
    alert.buttonTitles = {LocalizerDumbClass::localized(QStringLiteral("HostNotReachableCancelButtonTitle")),
        LocalizerDumbClass::localized(QStringLiteral("HostNotReachableTryButtonTitle"))};
    return alert;
}

platform::Alert KitAlerts::sendingDidFail(const QString& description)
{
    platform::Alert alert;
    alert.messageText = LocalizerDumbClass::localized(QStringLiteral("SendingDidFailMessageText"));
    // An empty reason can leave a blank at the end of the text, which the outer trim removes.
    alert.informativeText = LocalizerDumbClass::localized(QStringLiteral("SendingDidFailInformativeText")).arg(asSentence(description)).trimmed();
    alert.buttonTitles = {LocalizerDumbClass::localized(QStringLiteral("SendingDidFailOKButtonTitle"))};
    return alert;
}

} // namespace quillory
