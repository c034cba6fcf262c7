#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace quillory {

// An invisible region that sends its action as soon as the mouse goes down on
// it, with the pointing-hand cursor. A disabled region ignores presses.
class DesktopClickRegionControl : public QWidget {
    Q_OBJECT

public:
    explicit DesktopClickRegionControl(QWidget* parent = nullptr);

    // Sent to `target`, or along the responder chain when there is none.
    QByteArray action;
    QPointer<QObject> target;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace quillory
