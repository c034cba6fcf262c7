#include "Vellora/model/LocalizerRequest.h"

#include <QtCore/QLocale>

namespace vellora {

QString LocalizerRequest::localize() const
{
    if (!string)
        qFatal("No localized string has been set.");
    const QString text = bundle.localizedString(string->rawValue, defaultValue, tableName);
    if (!arguments || arguments->empty())
        return text;
    // The message is the one our callers know, although four arguments still pass.
    if (arguments->size() > 4)
        qFatal("TextLocalizer requires less than 4 arguments.");
    return platform::formatString(text, *arguments, QLocale());
}

} // namespace vellora
