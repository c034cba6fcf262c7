#pragma once

#include "Platform/appkit/ControlImagePosition.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

namespace corvane {

// How the touch bar button builder makes its button; an empty field takes the builder's default.
struct DynamicTouchBarItemButtonSettings {
    std::optional<double> minimumWidth;
    std::optional<QString> title;
    std::optional<QString> imageName;
    std::optional<QSize> imageSize;
    std::optional<platform::ControlImagePosition> imagePosition;
    std::optional<QColor> tintColor;
    std::optional<QColor> bezelColor;
    std::optional<QByteArray> action;
    QPointer<QObject> target;
};

} // namespace corvane
