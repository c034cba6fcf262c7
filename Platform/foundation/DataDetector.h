#pragma once

#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/TextCheckingType.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <optional>

namespace platform {

// Finds items of one kind in a text. Only links are known here: URLs with a
// scheme ("https://…", "mailto:…"), e-mail addresses and host names ending in
// an alphabetic top-level domain ("www.example.org/a"), without their trailing
// punctuation. This is a heuristic, not a full recogniser.
class DataDetector {
public:
    // Nothing for a kind this detector does not know.
    static std::optional<DataDetector> create(TextCheckingType type);

    // The UTF-16 range of the first item in `text`.
    std::optional<IndexRange> firstMatch(const QString& text) const;

private:
    explicit DataDetector(QRegularExpression expression);

    QRegularExpression expression;
};

} // namespace platform
