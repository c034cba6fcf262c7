#pragma once

#include "Corvane/controls/TintedButtonCell.h"

#include <QtWidgets/QPushButton>

#include <optional>

namespace corvane {

// A push button whose look comes from colours per state (TintedButtonLook):
// a tinted icon, a coloured title and a rounded gradient background, for
// normal, hover, pressed and disabled. It sends clicked() and its action
// (ControlHelpers.h) as soon as the mouse goes down, not on release, and
// ignores presses while disabled; Space, Return and the accessible press
// action send them too. An expanded
// size adds a margin around the content, which stays centred.
class TintedButton : public QPushButton {
    Q_OBJECT

public:
    explicit TintedButton(QWidget* parent = nullptr);
    explicit TintedButton(const QString& title, QWidget* parent = nullptr);

    const TintedButtonCell& tintedButtonCell() const { return cell; }
    const TintedButtonLook& look() const { return cell.look; }
    void setLook(const TintedButtonLook& look);

    const std::optional<QSizeF>& expandedSize() const { return expanded; }
    void setExpandedSize(const std::optional<QSizeF>& size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TintedButtonCell cell;
    std::optional<QSizeF> expanded;
};

} // namespace corvane
