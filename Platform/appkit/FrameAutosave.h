#pragma once

#include <QtCore/QRect>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace platform {

// Keeps a window's geometry in the standard user defaults under
// "Window Frame <name>": the window is given the recorded geometry at once
// (when there is one), and every later move or resize is recorded.
class FrameAutosave {
public:
    static void setName(QWidget* window, const QString& name);
    static QString name(const QWidget* window);
    // The recorded geometry; nothing when there is none or it is not a sane
    // rectangle (sides 1...16384, position within +/-100000).
    static std::optional<QRect> recordedFrame(const QString& name);
};

} // namespace platform
