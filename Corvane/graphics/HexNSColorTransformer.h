#pragma once

#include "Platform/foundation/ValueTransformer.h"

namespace corvane {

// Turns hexadecimal colour texts into colours (QColor in a QVariant) and back,
// registered as "HexNSColorTransformer" for the bindings that name it.
class HexNSColorTransformer : public platform::ValueTransformer {
public:
    static const QString& name();
    // Registers one transformer under the name unless one is there already.
    static void registerIfNeeded();

    // No value or no text: black. A text that does not parse: no value.
    QVariant transformedValue(const QVariant& value) const override;
    bool allowsReverseTransformation() const override { return true; }
    // A colour's hexadecimal text; anything else: "#000000".
    QVariant reverseTransformedValue(const QVariant& value) const override;
};

} // namespace corvane
