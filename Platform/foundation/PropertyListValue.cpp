/*
 * Counts Booleans, both integer kinds and reals as numbers and widens whichever is stored to a
 * double; other kinds give none, so the string "3" is not parsed.
 */
#include "Platform/foundation/PropertyListValue.h"

namespace platform {

bool PropertyListValue::isNumber() const
{
    switch (kind()) {
    case Kind::boolean:
    case Kind::integer:
    case Kind::unsignedInteger:
    case Kind::real:
        return true;
    default:
        return false;
    }
}

std::optional<double> PropertyListValue::numberAsReal() const
{
    if (const auto* value = boolean())
        return *value ? 1.0 : 0.0;
    // Beyond 2^53 the double is the nearest one.
    if (const auto* value = integer())
        return static_cast<double>(*value);
    if (const auto* value = unsignedInteger())
        return static_cast<double>(*value);
    if (const auto* value = real())
        return *value;
    return std::nullopt;
}

} // namespace platform
