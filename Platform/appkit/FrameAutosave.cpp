/*
 * Saves and restores window geometry through dynamic properties and an event filter. setName
 * stores the name on the window, applies a recorded frame if one parses, and attaches a recorder.
 * The recorder looks the name up at each move or resize and writes four numbers, which
 * recordedFrame later reads and checks.
 */
#include "Platform/appkit/FrameAutosave.h"

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QEvent>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

namespace platform {

namespace {

constexpr const char* nameProperty = "platformFrameAutosaveName";
constexpr const char* recorderProperty = "platformFrameRecorder";

std::string keyOf(const QString& name)
{
    return (QStringLiteral("Window Frame ") + name).toStdString();
}

// Records the geometry of the windows it watches.
class FrameRecorder : public QObject {
public:
    explicit FrameRecorder(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            auto* window = static_cast<QWidget*>(watched);
            const QString name = FrameAutosave::name(window);
            if (!name.isEmpty()) {
                const QRect frame = window->geometry();
                UserDefaults::standard().setObject(keyOf(name),
                    QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
            }
        }
        // False lets the window handle the event as usual; the recorder only listens.
        return false;
    }
};

} // namespace

void FrameAutosave::setName(QWidget* window, const QString& name)
{
    if (!window)
        return;
    // Set before the geometry changes below: a recorder already attached then writes under the new
    // name and leaves the old name's record alone. An empty name keeps such a recorder attached
    // but idle.
    window->setProperty(nameProperty, name);
    if (name.isEmpty())
        return;
    if (const auto frame = recordedFrame(name))
        window->setGeometry(*frame);
    // The flag keeps repeated calls from stacking recorders, which would write the same frame
    // several times.
    if (!window->property(recorderProperty).toBool()) {
        window->setProperty(recorderProperty, true);
        window->installEventFilter(new FrameRecorder(window));
    }
}

QString FrameAutosave::name(const QWidget* window)
{
    return window ? window->property(nameProperty).toString() : QString();
}

std::optional<QRect> FrameAutosave::recordedFrame(const QString& name)
{
    const auto text = UserDefaults::standard().stringForKey(keyOf(name));
    if (!text)
        return std::nullopt;
    const auto parts = text->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int index = 0; index < 4; ++index) {
        bool ok = false;
        values[index] = parts[index].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // For example, "10 20 800 600" gives a frame at (10, 20) sized 800 by 600, while "10 20 0 600"
    // is refused because a side is below 1.
    const auto inRange = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!inRange(values[0], -100000, 100000) || !inRange(values[1], -100000, 100000) || !inRange(values[2], 1, 16384) || !inRange(values[3], 1, 16384))
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace platform
