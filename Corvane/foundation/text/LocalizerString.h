#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <functional>

namespace corvane {

// A raw string kept as it is, comparable and hashable by that string.
struct LocalizerString {
    QString rawValue;

    bool operator==(const LocalizerString&) const = default;
};

inline size_t qHash(const LocalizerString& value, size_t seed = 0) noexcept
{
    return qHash(value.rawValue, seed);
}

} // namespace corvane

template <>
struct std::hash<corvane::LocalizerString> {
    size_t operator()(const corvane::LocalizerString& value) const noexcept { return std::hash<QString>()(value.rawValue); }
};
