#include "Corvane/controls/Appearance.h"

namespace corvane {

namespace {

const QString aquaName = QStringLiteral("aqua");
const QString darkAquaName = QStringLiteral("darkAqua");
const QString vibrantDarkName = QStringLiteral("vibrantDark");
const QString vibrantLightName = QStringLiteral("vibrantLight");

} // namespace

std::optional<Appearance> Appearance::aqua() { return Appearance{aquaName}; }
std::optional<Appearance> Appearance::darkAqua() { return Appearance{darkAquaName}; }
std::optional<Appearance> Appearance::vibrantDark() { return Appearance{vibrantDarkName}; }
std::optional<Appearance> Appearance::vibrantLight() { return Appearance{vibrantLightName}; }

bool Appearance::isDark() const
{
    return name == darkAquaName || name == vibrantDarkName;
}

} // namespace corvane
