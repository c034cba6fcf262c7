#pragma once

#include <QtCore/QString>

#include <optional>

namespace corvane {

// A named look of the interface: light or dark, plain or vibrant.
struct Appearance {
    QString name;

    static std::optional<Appearance> aqua();
    static std::optional<Appearance> darkAqua();
    static std::optional<Appearance> vibrantDark();
    static std::optional<Appearance> vibrantLight();

    // True for the dark and the vibrant dark looks only.
    bool isDark() const;
    bool operator==(const Appearance&) const = default;
};

} // namespace corvane
