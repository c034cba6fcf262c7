#pragma once

#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtWidgets/QMenu>

#include <optional>

namespace corvane {

// How the menu-button builder makes its item; an empty field takes the builder's default.
struct DynamicToolbarMenuButtonSettings {
    std::optional<QString> identifier;
    std::optional<QString> displayName;
    std::optional<bool> isNavigational;
    std::optional<QString> imageName;
    std::optional<QSize> imageSize;
    QPointer<QMenu> menu;
    std::optional<bool> showsIndicator;
};

} // namespace corvane
