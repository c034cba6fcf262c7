#pragma once

#include "Platform/foundation/StringFormat.h"

#include <QtCore/QString>

#include <vector>

namespace vellora {

// The interface texts of the application, by key, from its English string
// table (the "Localizable.json" resource of the application's bundle).
class TextLocalizer {
public:
    // The text of `key` (the key itself when the table lacks it), filled with
    // `arguments` as LocalizerRequest::localize() does. Any thread may call.
    static QString localize(const QString& key, const std::vector<platform::FormatArgument>& arguments = {});
    // The same for a key written in the code.
    static QString localize(const char* key, const std::vector<platform::FormatArgument>& arguments = {})
    {
        return localize(QString::fromLatin1(key), arguments);
    }
};

} // namespace vellora
