#pragma once

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

namespace corvane {

// Turns a window's cursors off and on: while off, the arrow overrides every
// cursor for as long as the pointer is over the window. Made for a window on
// first use, as its child, and kept with it.
class CursorRectsSwitch : public QObject {
    Q_OBJECT

public:
    static CursorRectsSwitch& of(QWidget& window);
    static const CursorRectsSwitch* find(const QWidget& window);
    ~CursorRectsSwitch() override;

    bool isEnabled() const { return enabled; }
    void setEnabled(bool isEnabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CursorRectsSwitch(QWidget& window);
    void setOverriding(bool overriding);

    QWidget& watchedWindow;
    bool enabled = true;
    bool overridingCursor = false;
};

} // namespace corvane
