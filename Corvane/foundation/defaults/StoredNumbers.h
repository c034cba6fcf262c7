#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <array>
#include <optional>
#include <string>

namespace corvane {

// Geometry values are stored as dictionaries of named numbers. Reads the
// numbers under `keys` of the dictionary stored at `name`; none when the entry
// is no dictionary or any of them is missing or not a number.
template <std::size_t Count>
std::optional<std::array<double, Count>> readStoredNumbers(platform::UserDefaults& store, const std::string& name, const std::array<const char*, Count>& keys)
{
    const auto dictionary = store.dictionaryForKey(name);
    if (!dictionary)
        return std::nullopt;
    std::array<double, Count> numbers{};
    for (std::size_t i = 0; i < Count; ++i) {
        const auto found = dictionary->find(QLatin1String(keys[i]));
        const auto number = found == dictionary->end() ? std::nullopt : found->second.numberAsReal();
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

} // namespace corvane
