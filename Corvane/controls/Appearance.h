#pragma once

#include <QtCore/QString>

#include <optional>

class QWidget;

namespace corvane {

// A named look of the interface: light or dark, plain or vibrant. The running
// look is the application's palette: the dark palette (DarkLook) is dark aqua,
// any light one aqua.
struct Appearance {
    QString name;

    static std::optional<Appearance> aqua();
    static std::optional<Appearance> darkAqua();
    static std::optional<Appearance> vibrantDark();
    static std::optional<Appearance> vibrantLight();

    // The look the application runs with.
    static Appearance application();
    // The look `widget` is drawn with: its own palette, which may differ from the application's.
    static Appearance effective(const QWidget& widget);
    // Makes `appearance` the running look: a dark one sets the dark palette,
    // any other the style's standard light palette. Open windows follow.
    static void setApplicationAppearance(const Appearance& appearance);

    // True for the dark and the vibrant dark looks only.
    bool isDark() const;
    bool operator==(const Appearance&) const = default;
};

} // namespace corvane
