#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

#include <concepts>
#include <string>

namespace corvane {

// What every typed key offers: its codec type, the entry name and the codec.
template <typename K>
concept GenericUserDefaultsKey = UserDefaultsCoder<typename K::Coder> && requires(const K& key) {
    { key.name() } -> std::convertible_to<const std::string&>;
    { key.coder() } -> std::convertible_to<const typename K::Coder&>;
};

} // namespace corvane
