/*
 * Looks colours up by exact name in a table built on the first call; an unknown name gives no
 * value.
 */
#include "Quillory/windows/KitColors.h"

#include <map>

namespace quillory {

std::optional<QColor> KitColors::named(const QString& name)
{
    static const std::map<QString, QColor> colours{
        {QStringLiteral("SocialButtonsSeparatorColor"), QColor(255, 255, 255, 38)},
    };
    const auto found = colours.find(name);
    if (found == colours.end())
        return std::nullopt;
    return found->second;
}

} // namespace quillory
