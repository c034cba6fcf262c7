#include "Corvane/controls/WindowHelpers.h"

#include "Platform/appkit/ModalRun.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/appkit/WindowController.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>

#include <algorithm>
#include <optional>

namespace corvane {

void centreOnScreen(QWidget& window, const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    window.setGeometry(screen ? centredFrame(size, frameMargins(window), screen->availableGeometry(), window.minimumSize()) : QRect(QPoint(), size));
}

namespace {

// How far a new window sits below and right of the front one: enough to show the front one's title.
constexpr int cascadeStep = 28;

// The screen a decorated window at `frame` overlaps most, else the primary one.
const QScreen* screenFor(const QRect& frame)
{
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->availableGeometry().intersected(frame);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (!overlap.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

// `value` brought within low...high; `low` wins when the range is empty.
int within(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

// The length a window stepped to `start` gets between the room's edges `low`
// and `high`: what it asks for, shrunk to the room the step leaves but not
// below `least`; nothing when that room is too small, so that the cascade
// starts again at the top left. Where the least length leaves no room for a
// step at all, no window fits and each steps beyond the edge while half of it
// stays in the room.
std::optional<int> steppedLength(int start, int low, int high, int asked, int least)
{
    if (start < low)
        return std::nullopt;
    const int length = std::max(std::min(asked, high - start), least);
    const bool fitsWithAStep = least + cascadeStep <= high - low;
    if (fitsWithAStep ? start + length <= high : high - start >= length / 2)
        return length;
    return std::nullopt;
}

} // namespace

QMargins frameMargins(const QWidget& window)
{
    const QRect content = window.geometry();
    const QRect frame = window.frameGeometry();
    return QMargins(content.left() - frame.left(), content.top() - frame.top(), frame.right() - content.right(),
                    frame.bottom() - content.bottom());
}

QRect fittedFrame(const QRect& frame, const QMargins& margins, const QRect& available, const QSize& minimumSize)
{
    // The room the content area has once the decoration is inside the area too.
    const QRect room = available.marginsRemoved(margins);
    QRect kept = frame;
    kept.setSize(frame.size().boundedTo(room.size()).expandedTo(minimumSize));
    // Too large for the room whatever its place: from the room's top left,
    // as much of it is on screen as can be, its title bar first.
    if (kept.width() > room.width() || kept.height() > room.height()) {
        kept.moveTopLeft(room.topLeft());
        return kept;
    }
    kept.moveLeft(within(kept.left(), room.left(), room.right() + 1 - kept.width()));
    kept.moveTop(within(kept.top(), room.top(), room.bottom() + 1 - kept.height()));
    return kept;
}

QRect centredFrame(const QSize& size, const QMargins& margins, const QRect& available, const QSize& minimumSize)
{
    const QRect room = available.marginsRemoved(margins);
    const QPoint origin(room.left() + (room.width() - size.width()) / 2, room.top() + (room.height() - size.height()) / 2);
    return fittedFrame(QRect(origin, size), margins, available, minimumSize);
}

QRect keptOnScreen(const QRect& frame, const QSize& minimumSize, const QMargins& margins)
{
    const QScreen* screen = screenFor(frame.marginsAdded(margins));
    if (!screen)
        return frame;
    return fittedFrame(frame, margins, screen->availableGeometry(), minimumSize);
}

QRect cascadedFrame(const QRect& front, const QSize& size, const QMargins& margins, const QRect& available, const QSize& minimumSize)
{
    const QRect room = available.marginsRemoved(margins);
    const QPoint origin = front.topLeft() + QPoint(cascadeStep, cascadeStep);
    // A window without a minimum keeps the size asked for.
    const QSize least = minimumSize.isEmpty() ? size : minimumSize;
    const std::optional<int> width = steppedLength(origin.x(), room.left(), room.right() + 1, size.width(), least.width());
    const std::optional<int> height = steppedLength(origin.y(), room.top(), room.bottom() + 1, size.height(), least.height());
    if (width && height)
        return QRect(origin, QSize(*width, *height));
    return fittedFrame(QRect(room.topLeft(), size), margins, available, minimumSize);
}

QRect cascadedFrame(const QRect& front, const QSize& size, const QSize& minimumSize, const QMargins& margins)
{
    const QScreen* screen = screenFor(front.marginsAdded(margins));
    if (!screen)
        return QRect(front.topLeft() + QPoint(cascadeStep, cascadeStep), size);
    return cascadedFrame(front, size, margins, screen->availableGeometry(), minimumSize);
}

int toolbarHeight(const QMainWindow& window)
{
    const QWidget* central = window.centralWidget();
    return central ? window.height() - central->height() : 0;
}

bool endEditing(QWidget& window)
{
    QWidget* editor = window.focusWidget();
    const Qt::FocusPolicy policy = window.focusPolicy();
    // The window takes the focus so the editor commits, then gives it back.
    window.setFocusPolicy(Qt::StrongFocus);
    window.setFocus(Qt::OtherFocusReason);
    const bool tookFocus = window.hasFocus() || !editor;
    window.setFocusPolicy(policy);
    if (tookFocus && editor && editor->window() == &window)
        editor->setFocus(Qt::OtherFocusReason);
    return tookFocus;
}

void forceEndEditing(QWidget& window)
{
    if (QWidget* editor = window.focusWidget())
        editor->clearFocus();
}

void replaceContentView(QMainWindow& window, QWidget* content)
{
    if (QWidget* old = window.centralWidget(); old && content) {
        for (QObject* child : old->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child)) {
                // A new parent hides a widget; the moved ones stay as they were.
                const bool shown = !widget->isHidden();
                widget->setParent(content);
                widget->setVisible(shown);
            }
        }
    }
    window.setCentralWidget(content);
}

VisualEffectView* visualContentView(const QMainWindow& window)
{
    return qobject_cast<VisualEffectView*>(window.centralWidget());
}

void setContentViewAppearance(QMainWindow& window, VisualEffectView::Material material)
{
    auto* content = new VisualEffectView(material);
    content->resize(window.size());
    replaceContentView(window, content);
}

void shift(QWidget& window, int x, int y)
{
    window.move(window.pos() + QPoint(x, y));
}

std::unique_ptr<QMouseEvent> leftMouseDownEvent(const QPointF& position)
{
    return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, position, position, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

std::unique_ptr<QMouseEvent> rightMouseDownEvent(const QPointF& position)
{
    return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, position, position, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
}

int centerAndRunModal(QWidget& window)
{
    window.adjustSize();
    centreOnScreen(window, window.size());
    return platform::ModalRun::run(&window);
}

void stopModalAndClose(QWidget& window, int code)
{
    platform::ModalRun::stop(code);
    window.close();
}

void closeWithCode(QWidget& window, int code)
{
    if (platform::Sheet::isSheet(&window)) {
        platform::Sheet::end(qobject_cast<QDialog*>(&window), code);
        return;
    }
    if (platform::ModalRun::window() == &window)
        platform::ModalRun::stop(code);
    window.close();
}

void toggleWindow(QWidget& window)
{
    if (window.isVisible()) {
        window.close();
        return;
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void toggleWindow(platform::WindowController& controller)
{
    if (controller.window() && controller.window()->isVisible())
        controller.close();
    else
        controller.showWindow();
}

} // namespace corvane
