#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QFrame>

#include <functional>
#include <memory>

namespace corvane {

// A small floating panel shown next to a rectangle of an anchor widget, on
// one of its sides. It closes when the user clicks outside it or presses
// Escape, unless shouldClose answers false. Main thread only.
class Popover : public QObject {
    Q_OBJECT

public:
    explicit Popover(QObject* parent = nullptr);
    ~Popover() override;

    // The widget shown inside; the popover takes it over.
    QWidget* contentWidget() const { return content; }
    void setContentWidget(QWidget* widget);
    // The window that holds the content while shown.
    QFrame* frame() const { return panel.get(); }

    // Asked before a close that the user or performClose() requests; none allows it.
    std::function<bool()> shouldClose;

    bool isShown() const;
    // The side `edge` of `rect` (in `anchor`'s coordinates) is where the popover stands.
    void show(const QRect& rect, QWidget& anchor, Qt::Edge edge);
    // Shown against the whole of `view`, on the side that is on top, at the bottom, left or right on screen.
    void showAtTop(QWidget& view) { show(view.rect(), view, Qt::TopEdge); }
    void showAtBottom(QWidget& view) { show(view.rect(), view, Qt::BottomEdge); }
    void showAtLeft(QWidget& view) { show(view.rect(), view, Qt::LeftEdge); }
    void showAtRight(QWidget& view) { show(view.rect(), view, Qt::RightEdge); }
    // Closes the popover when shown; else shows it on that side.
    void toggleAtTop(QWidget& view);
    void toggleAtBottom(QWidget& view);
    void toggleAtLeft(QWidget& view);
    void toggleAtRight(QWidget& view);
    // The side it was last shown on.
    Qt::Edge shownEdge() const { return edge; }

    // Closes as the user would: only when shouldClose allows it.
    void performClose();
    // Closes at once.
    void close();

Q_SIGNALS:
    void willShow();
    void didShow();
    void willClose();
    void didClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle(QWidget& view, Qt::Edge side);

    std::unique_ptr<QFrame> panel;
    QPointer<QWidget> content;
    Qt::Edge edge = Qt::BottomEdge;
    bool forcingClose = false;
};

} // namespace corvane
