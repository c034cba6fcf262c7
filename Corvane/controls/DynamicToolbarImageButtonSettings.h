#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <optional>

namespace corvane {

// How the image-button builder makes its item; an empty field takes the builder's default.
struct DynamicToolbarImageButtonSettings {
    std::optional<QString> identifier;
    std::optional<QString> displayName;
    std::optional<bool> isNavigational;
    std::optional<QString> imageName;
    std::optional<QSize> imageSize;
    std::optional<QByteArray> action;
    QPointer<QObject> target;
};

} // namespace corvane
