#pragma once

#include <QtWidgets/QAbstractButton>

#include <optional>

namespace quillory {

// A round button for a social page: a capsule in the background colour of
// its state with the image and title in the tint of that state. "Active"
// means enabled in the active window; pressed, active and inactive each have
// their colours, black and white while unset.
class DesktopSocialNetworkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit DesktopSocialNetworkButton(QWidget* parent = nullptr);

    std::optional<QColor> disabledButtonColor;
    std::optional<QColor> pressedButtonColor;
    std::optional<QColor> enabledButtonColor;
    std::optional<QColor> disabledButtonTintColor;
    std::optional<QColor> pressedButtonTintColor;
    std::optional<QColor> enabledButtonTintColor;

    // The button is enabled and its window is the active one.
    bool isActive() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace quillory
