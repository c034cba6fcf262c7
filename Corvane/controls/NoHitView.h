#pragma once

#include <QtWidgets/QWidget>

namespace corvane {

// A view that is never itself the target of a click: its subviews take the
// clicks on them (the front-most first), and a click on an empty part goes to
// whatever lies behind. It keeps an input mask of its visible children.
class NoHitView : public QWidget {
    Q_OBJECT

public:
    explicit NoHitView(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMask();
};

} // namespace corvane
