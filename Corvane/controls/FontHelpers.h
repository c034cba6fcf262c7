#pragma once

#include "Corvane/controls/ControlSize.h"

#include <QtGui/QFont>

#include <optional>

namespace corvane {

// Fonts that never come out missing. The system font is the application's
// general font; control sizes scale it (regular and large: the system size,
// small: 2 points less, mini: 4 less).

// Ascent + descent + leading.
double coreTextLineHeight(const QFont& font);
// The font of that family and point size; the system font of that size when no such family is installed.
QFont secureFont(const QString& name, double size);
double systemFontSize(ControlSize size);
QFont systemFont(double size);
QFont systemFont(ControlSize size);
QFont mediumSystemFont(double size);
// The italic system font; none when no italic face can be had.
std::optional<QFont> italicSystemFont(double size);
std::optional<QFont> italicSystemFont(ControlSize size);
// The italic system font, or the plain one when there is no italic.
QFont safeItalicSystemFont(double size);
QFont safeItalicSystemFont(ControlSize size);

} // namespace corvane
