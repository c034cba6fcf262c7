#pragma once

#include "Corvane/foundation/text/LocalizerString.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

namespace vellora {

// One look-up of an interface text: the key in a string table of a bundle,
// formatted with up to four arguments in the user's locale.
struct LocalizerRequest {
    platform::Bundle bundle;
    // None: the bundle's default table.
    std::optional<QString> tableName;
    std::optional<corvane::LocalizerString> string;
    // The text for a key the table lacks; when empty, the key itself.
    QString defaultValue;
    // For translators only.
    QString comment;
    std::optional<std::vector<platform::FormatArgument>> arguments;

    // The looked-up text, unchanged when there are no arguments (a "%d" stays
    // as it is), else filled with them as a printf-style format. A request
    // without a key, or with five arguments or more, stops the program.
    QString localize() const;
};

} // namespace vellora
