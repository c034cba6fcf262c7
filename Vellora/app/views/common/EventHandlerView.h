#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QMouseEvent;

namespace vellora {

// A plain view that hands its presses and releases to handlers its owner
// sets, and keeps them from travelling further: a click on it never reaches
// the views behind it, handled or not. A handler that refers back to the
// view's owner must hold the owner weakly (the view owns its handlers).
class EventHandlerView : public QWidget {
    Q_OBJECT

public:
    using EventHandler = std::function<void(EventHandlerView& view, QMouseEvent& event)>;

    explicit EventHandlerView(QWidget* parent = nullptr);

    EventHandler mouseDownEventHandler;
    EventHandler mouseUpEventHandler;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vellora
