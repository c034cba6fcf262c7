#pragma once

#include "Vellora/model/KeyValueEntry.h"

#include <concepts>
#include <vector>

namespace vellora {

// A settings record that lists its values as rows for the profiles window.
template <typename T>
concept KeyValueEntryProvider = requires(const T& record) {
    { record.keyValueEntries() } -> std::same_as<std::vector<KeyValueEntry>>;
};

} // namespace vellora
