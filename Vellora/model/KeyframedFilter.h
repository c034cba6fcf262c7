#pragma once

#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"

#include <concepts>
#include <map>

namespace vellora {

// What Keyframed needs of an adjustment filter record: a neutral value (its
// default constructor), its real values by key and back, a hidden flag,
// coding and equality (KeyframedFilterRecord gives all of them).
template <typename F>
concept KeyframedFilter = std::default_initializable<F> && std::equality_comparable<F> && requires(F filter, const F& constFilter, corvane::KeyedEncoder& encoder, const corvane::KeyedDecoder& decoder) {
    typename F::CodingKeys;
    { constFilter.keyframedValues() } -> std::same_as<std::map<typename F::CodingKeys, double>>;
    { F::fromKeyframedValues(constFilter.keyframedValues()) } -> std::same_as<F>;
    { filter.isHidden } -> std::convertible_to<bool>;
    constFilter.encode(encoder);
    { F::decode(decoder) } -> std::same_as<F>;
};

} // namespace vellora
