#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

// One value the user-defaults store and the keyed archives hold: a number, a
// string, data, a date, a URL, or an array or dictionary of such values. Each
// kind stays what it was set as (an integer never reads back as a real, nor a
// URL as a string), so a value written and read back is the same value.
class PropertyListValue {
public:
    using Array = std::vector<PropertyListValue>;
    using Dictionary = std::map<QString, PropertyListValue>;

    enum class Kind { boolean, integer, unsignedInteger, real, string, data, date, url, array, dictionary };

    PropertyListValue(bool value) : storage(value) {}
    PropertyListValue(int value) : storage(std::int64_t{value}) {}
    PropertyListValue(long value) : storage(std::int64_t{value}) {}
    PropertyListValue(long long value) : storage(std::int64_t{value}) {}
    PropertyListValue(unsigned long value) : storage(std::uint64_t{value}) {}
    PropertyListValue(unsigned long long value) : storage(std::uint64_t{value}) {}
    PropertyListValue(double value) : storage(value) {}
    PropertyListValue(QString value) : storage(std::move(value)) {}
    PropertyListValue(const char* utf8) : storage(QString::fromUtf8(utf8)) {}
    PropertyListValue(QByteArray value) : storage(std::move(value)) {}
    // Dates are kept in UTC to the millisecond, as they are stored.
    PropertyListValue(const QDateTime& value) : storage(value.toUTC()) {}
    PropertyListValue(QUrl value) : storage(std::move(value)) {}
    PropertyListValue(Array value) : storage(std::move(value)) {}
    PropertyListValue(Dictionary value) : storage(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(storage.index()); }
    bool isNumber() const;

    // The value when it is of that kind, else nullptr.
    const bool* boolean() const { return std::get_if<bool>(&storage); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&storage); }
    const std::uint64_t* unsignedInteger() const { return std::get_if<std::uint64_t>(&storage); }
    const double* real() const { return std::get_if<double>(&storage); }
    const QString* string() const { return std::get_if<QString>(&storage); }
    const QByteArray* data() const { return std::get_if<QByteArray>(&storage); }
    const QDateTime* date() const { return std::get_if<QDateTime>(&storage); }
    const QUrl* url() const { return std::get_if<QUrl>(&storage); }
    const Array* array() const { return std::get_if<Array>(&storage); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&storage); }

    // A number (Booleans included) as a real; absent for other kinds.
    std::optional<double> numberAsReal() const;

    bool operator==(const PropertyListValue& other) const = default;

private:
    // The alternatives are in the order of Kind.
    std::variant<bool, std::int64_t, std::uint64_t, double, QString, QByteArray, QDateTime, QUrl, Array, Dictionary> storage;
};

} // namespace platform
