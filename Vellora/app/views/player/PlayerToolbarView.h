#pragma once

#include <QtWidgets/QWidget>

class QHBoxLayout;
class QToolButton;

namespace corvane {
class VisualEffectView;
}

namespace vellora {

// A bar for player buttons and labels: its background is the title-bar
// material, kept below every control placed in the bar and following the
// bar's size. A player's bar starts with the transport buttons.
class PlayerToolbarView : public QWidget {
    Q_OBJECT

public:
    // The height a player gives its bar.
    static constexpr int barHeight = 44;

    explicit PlayerToolbarView(QWidget* parent = nullptr);

    corvane::VisualEffectView& backgroundBox() const { return *background; }

    // Adds the transport buttons, named "<prefix>.first", "<prefix>.backward",
    // "<prefix>.playPause", "<prefix>.forward" and "<prefix>.last", at the
    // start of the bar's row; returns the row for the controls after them.
    QHBoxLayout& addTransportButtons(const QString& prefix);
    QToolButton& pausePlayButton() const { return *pausePlay; }
    QToolButton& frameFirstButton() const { return *frameFirst; }
    QToolButton& frameBackwardButton() const { return *frameBackward; }
    QToolButton& frameForwardButton() const { return *frameForward; }
    QToolButton& frameLastButton() const { return *frameLast; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    corvane::VisualEffectView* background = nullptr;
    QToolButton* pausePlay = nullptr;
    QToolButton* frameFirst = nullptr;
    QToolButton* frameBackward = nullptr;
    QToolButton* frameForward = nullptr;
    QToolButton* frameLast = nullptr;
};

} // namespace vellora
