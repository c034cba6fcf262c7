#pragma once

#include <QtCore/QString>

#include <optional>

namespace platform {

// Reads values one after another from a text. Before each value it skips white
// space and line breaks; a value that cannot be read leaves the location where
// it was.
class Scanner {
public:
    explicit Scanner(QString text);

    const QString& string() const { return text; }
    // In UTF-16 code units from the start of the text.
    qsizetype scanLocation() const { return location; }
    void setScanLocation(qsizetype newLocation);
    // True when only skippable characters remain.
    bool isAtEnd() const;

    // A decimal number: an optional sign, digits with an optional fraction, an
    // optional exponent. Locale-independent (the full stop is the separator).
    std::optional<double> scanDouble();

private:
    qsizetype skippedLocation() const;

    QString text;
    qsizetype location = 0;
};

} // namespace platform
