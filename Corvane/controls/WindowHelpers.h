#pragma once

#include "Corvane/controls/VisualEffectView.h"

#include <QtCore/QMargins>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

#include <memory>

class QMainWindow;

namespace platform {
class WindowController;
}

namespace corvane {

// Gives the window a content area of `size`, centred in the available area
// of the primary screen and fitted into it (centredFrame) with the window's
// minimum size and decoration; at the origin when there is no screen.
void centreOnScreen(QWidget& window, const QSize& size);
// The decoration the system draws around the window's content area (title
// bar and borders); none before the window is framed.
QMargins frameMargins(const QWidget& window);
// The content area `frame` of a window with `margins` of decoration, placed
// so that the whole decorated window lies inside `available`: no larger than
// the area allows (but not below `minimumSize`), its origin moved in as far as
// needed. A window that the minimum makes larger than the area is placed at
// the area's left and top edges, as large as the area allows beyond the minimum.
QRect fittedFrame(const QRect& frame, const QMargins& margins, const QRect& available, const QSize& minimumSize = QSize());
// A content area of `size` whose decorated window is centred in
// `available`, then fitted into it (fittedFrame).
QRect centredFrame(const QSize& size, const QMargins& margins, const QRect& available, const QSize& minimumSize = QSize());
// `frame` fitted (fittedFrame) into the available area of the screen its
// decorated window overlaps most, else of the primary screen. Unchanged
// without a screen.
QRect keptOnScreen(const QRect& frame, const QSize& minimumSize = QSize(), const QMargins& margins = QMargins());
// A content area a step down and right of `front`, so that the front window's
// title stays in sight: of `size`, shrunk to the room the step leaves in
// `available` but not below `minimumSize`. When that room is too small, the
// cascade starts again at the area's top left (fittedFrame). Where the minimum
// is larger than the area less a step, the window steps beyond the area's edge
// while half of it stays inside.
QRect cascadedFrame(const QRect& front, const QSize& size, const QMargins& margins, const QRect& available, const QSize& minimumSize = QSize());
// cascadedFrame in the available area of the screen the decorated front
// window overlaps most, else of the primary screen.
QRect cascadedFrame(const QRect& front, const QSize& size, const QSize& minimumSize = QSize(), const QMargins& margins = QMargins());
// The height of the window above and below its central widget: toolbars, menu and status bars.
int toolbarHeight(const QMainWindow& window);
// Commits the edit in progress in the window by taking the focus away from
// the editing widget, then gives the focus back to it. False when the window
// could not take the focus.
bool endEditing(QWidget& window);
// Ends the edit in progress by taking the focus away, for good.
void forceEndEditing(QWidget& window);
// Moves the children of the central widget into `content` and makes it the central widget.
void replaceContentView(QMainWindow& window, QWidget* content);
// The central widget when it is a VisualEffectView, else nullptr.
VisualEffectView* visualContentView(const QMainWindow& window);
// Puts a VisualEffectView of `material`, as large as the window, in place of
// the central widget (replaceContentView).
void setContentViewAppearance(QMainWindow& window, VisualEffectView::Material material);
void shift(QWidget& window, int x, int y);
// A press of the left or right button at a point of the window.
std::unique_ptr<QMouseEvent> leftMouseDownEvent(const QPointF& position);
std::unique_ptr<QMouseEvent> rightMouseDownEvent(const QPointF& position);
// Lays the window out, centres it and runs it application-modally (ModalRun); gives the code its run ends with.
int centerAndRunModal(QWidget& window);
// Ends the application-modal run with `code`, then closes the window.
void stopModalAndClose(QWidget& window, int code);
// A sheet ends itself with `code` and nothing more; otherwise the window's
// modal run, when it has one, ends with `code`, then the window closes.
void closeWithCode(QWidget& window, int code);
// Hides a shown window; shows, raises and activates a hidden one.
void toggleWindow(QWidget& window);
// The same through the window's controller: its close(), or its showWindow().
void toggleWindow(platform::WindowController& controller);

} // namespace corvane
