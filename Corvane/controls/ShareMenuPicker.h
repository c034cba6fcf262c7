#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace corvane {

// A button that sends clicked() and its action (ControlHelpers.h) when the
// mouse goes down instead of when it comes up. The sharing services it offers
// are a menu its owner fills, shown against the whole of a view on one side:
// the top is the view's maximum y, which is its bottom on screen when the
// view is flipped (isFlipped, ViewHelpers.h); left and right are as seen.
class ShareMenuPicker : public QPushButton {
    Q_OBJECT

public:
    explicit ShareMenuPicker(QWidget* parent = nullptr);

    QMenu* servicesMenu() const { return services; }
    void setServicesMenu(QMenu* menu) { services = menu; }

    // Nothing without a services menu or while the view's window is not shown.
    void showAtTop(QWidget& view);
    void showAtBottom(QWidget& view);
    void showAtLeft(QWidget& view);
    void showAtRight(QWidget& view);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showServices(QWidget& view, Qt::Edge edge);

    QPointer<QMenu> services;
};

} // namespace corvane
