#pragma once

#include <optional>
#include <string>

namespace vellora {

// What a filter says about one of its inputs, for whoever lists or documents
// filters: the same keys for every input; the values are set through the
// filter's own fields, not through these entries.
struct FilterInputAttributes {
    enum class Type { image, scalar };

    int identity = 0;
    std::string className;
    std::string displayName;
    std::optional<std::string> description;
    std::optional<double> defaultValue;
    Type type = Type::scalar;

    bool operator==(const FilterInputAttributes&) const = default;
};

} // namespace vellora
