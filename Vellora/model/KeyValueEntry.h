#pragma once

#include "Platform/foundation/Rect.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdint>
#include <optional>

namespace vellora {

// One row of a settings record's description in the profiles window: a
// section header with its (localized) title, or a text row with a localized
// label and a formatted value.
class KeyValueEntry {
public:
    enum class Kind { header, text };

    static KeyValueEntry header(QString title) { return KeyValueEntry(Kind::header, std::move(title), {}); }
    static KeyValueEntry text(QString key, QString value) { return KeyValueEntry(Kind::text, std::move(key), std::move(value)); }

    Kind kind() const { return entryKind; }
    // The header's title, or the text row's label.
    const QString& key() const { return entryKey; }
    // The text row's value; empty for a header.
    const QString& value() const { return entryValue; }

    bool operator==(const KeyValueEntry&) const = default;

    // The value formatters. The printf-style ones ignore the locale (the
    // decimal separator is always a point); the percentage and the localized
    // texts follow it.
    // "%d".
    static QString formatInteger(std::int64_t value);
    // "%d" of a real rounded half away from zero; a value with no whole
    // number (not finite, or beyond 64 bits) shows "-".
    static QString formatRounded(double value);
    // "%.2f".
    static QString formatFloat(double value) { return formatDouble(value); }
    static QString formatDouble(double value);
    // The locale's percent style: 0.5 is "50%" in English. Should the locale
    // give no text, "%.2f%%" of the value as stored (0.5 gives "0.50%").
    static QString formatPercent(double value);
    // "x:%.2f y:%.2f w:%.2f h:%.2f" (stored origin, unsigned size); "ProfileNone" when absent.
    static QString formatRect(const std::optional<platform::Rect>& rect);
    // The absolute string; "ProfileNone" when absent.
    static QString formatURL(const std::optional<QUrl>& url);
    // The text itself, untrimmed, when it is not blank; else "ProfileNone".
    static QString formatMetadata(const std::optional<QString>& text);
    // "ProfileKeyYes" or "ProfileKeyNo".
    static QString formatBool(bool value);

private:
    KeyValueEntry(Kind kind, QString key, QString value) : entryKind(kind), entryKey(std::move(key)), entryValue(std::move(value)) {}

    Kind entryKind;
    QString entryKey;
    QString entryValue;
};

} // namespace vellora
