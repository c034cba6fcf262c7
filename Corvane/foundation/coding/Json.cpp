/*
 * Joins the components of a path with dots for error messages; a dot inside a key is not escaped.
 */
#include "Corvane/foundation/coding/Json.h"

namespace corvane {

std::string describeCodingPath(const CodingPath& path)
{
    if (path.empty())
        return "(root)";
    std::string description;
    for (const auto& component : path)
        description += (description.empty() ? "" : ".") + component;
    return description;
}

} // namespace corvane
