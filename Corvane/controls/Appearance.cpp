/*
 * Maps between named looks and palettes. Reading a look judges the lightness of a palette's window
 * colour, so it yields either aqua or dark aqua. Setting one installs a palette and does not store
 * the name, so a vibrant look never reads back as vibrant.
 */
#include "Corvane/controls/Appearance.h"

#include "Platform/appkit/DarkLook.h"

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

namespace corvane {

namespace {

const QString aquaName = QStringLiteral("aqua");
const QString darkAquaName = QStringLiteral("darkAqua");
const QString vibrantDarkName = QStringLiteral("vibrantDark");
const QString vibrantLightName = QStringLiteral("vibrantLight");

Appearance appearanceOf(const QPalette& palette)
{
    // Lightness runs from 0 to 255 and is split in the middle: 127 gives dark aqua, 128 gives
    // aqua.
    return Appearance{palette.color(QPalette::Window).lightness() < 128 ? darkAquaName : aquaName};
}

} // namespace

std::optional<Appearance> Appearance::aqua() { return Appearance{aquaName}; }
std::optional<Appearance> Appearance::darkAqua() { return Appearance{darkAquaName}; }
std::optional<Appearance> Appearance::vibrantDark() { return Appearance{vibrantDarkName}; }
std::optional<Appearance> Appearance::vibrantLight() { return Appearance{vibrantLightName}; }

Appearance Appearance::application()
{
    return appearanceOf(QApplication::palette());
}

Appearance Appearance::effective(const QWidget& widget)
{
    return appearanceOf(widget.palette());
}

void Appearance::setApplicationAppearance(const Appearance& appearance)
{
    if (appearance.isDark())
        platform::DarkLook::apply();
    else
        QApplication::setPalette(QApplication::style()->standardPalette());
}

bool Appearance::isDark() const
{
    return name == darkAquaName || name == vibrantDarkName;
}

} // namespace corvane
