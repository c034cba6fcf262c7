#pragma once

#include "Platform/foundation/Bundle.h"

namespace quillory {

// The anchor of the kit's own bundle: its resources under ":/Quillory" (string
// tables, catalogue, icons, acknowledgements) and its localized texts.
class LocalizerDumbClass {
public:
    static const platform::Bundle& bundle() { return platform::Bundle::library(QStringLiteral("Quillory")); }
    // The text of `key` in the kit's default string table; the key when missing.
    static QString localized(const QString& key) { return bundle().localizedString(key); }
    static QString localized(const char* key) { return localized(QString::fromLatin1(key)); }
};

} // namespace quillory
