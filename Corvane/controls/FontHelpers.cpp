/*
 * Builds fonts from the application font, which is read again on each call, so a later change of
 * it shows only in fonts made afterwards. The overloads that take a control size turn it into
 * points with systemFontSize and go on to the point size versions.
 */
#include "Corvane/controls/FontHelpers.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>

namespace corvane {

double coreTextLineHeight(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return metrics.ascent() + metrics.descent() + metrics.leading();
}

QFont secureFont(const QString& name, double size)
{
    // Without this check Qt would quietly substitute a family of its own choice.
    if (!QFontDatabase::families().contains(name))
        return systemFont(size);
    QFont font(name);
    font.setPointSizeF(size);
    return font;
}

double systemFontSize(ControlSize size)
{
    // A font sized in pixels reports -1 points, hence the fallback to 10; small is then 8 and mini
    // 6.
    const double regular = QGuiApplication::font().pointSizeF() > 0 ? QGuiApplication::font().pointSizeF() : 10;
    switch (size) {
    case ControlSize::small:
        return regular - 2;
    case ControlSize::mini:
        return regular - 4;
    case ControlSize::regular:
    case ControlSize::large:
        break;
    }
    return regular;
}

QFont systemFont(double size)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(size);
    return font;
}

QFont systemFont(ControlSize size)
{
    return systemFont(systemFontSize(size));
}

QFont mediumSystemFont(double size)
{
    QFont font = systemFont(size);
    font.setWeight(QFont::Medium);
    return font;
}

std::optional<QFont> italicSystemFont(double size)
{
    QFont font = systemFont(size);
    font.setItalic(true);
    // QFontInfo describes the font actually matched, while QFont::italic would only repeat the
    // request.
    if (!QFontInfo(font).italic())
        return std::nullopt;
    return font;
}

std::optional<QFont> italicSystemFont(ControlSize size)
{
    return italicSystemFont(systemFontSize(size));
}

QFont safeItalicSystemFont(double size)
{
    return italicSystemFont(size).value_or(systemFont(size));
}

QFont safeItalicSystemFont(ControlSize size)
{
    return safeItalicSystemFont(systemFontSize(size));
}

} // namespace corvane
