#pragma once

#include "Vellora/app/common/Subscriptions.h"
#include "Vellora/app/views/adjustments/AdjustmentReadoutKind.h"
#include "Vellora/model/ColorAdjustment.h"

#include <QtWidgets/QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QToolButton;

namespace corvane {
class TrackingSlider;
}

namespace vellora {

class AdjustmentReadoutField;
class AdjustmentSlider;
class FramePlayer;
class Timelapse;

// One adjustment filter of the colour chain at the frame player's current
// frame: a header (disclosure, title, keyframe switch, restore, show/hide,
// previous and next keyframe) above a settings area of sliders with their
// read-outs. The panel keeps no state of its own: every reload derives what
// it shows from the time-lapse's edition and the player's index, and every
// change assigns a changed copy of the edition. It follows the player and the
// edition while it is shown. The settings area is open exactly while the
// filter has a keyframe.
//
// KeyframedAdjustmentPanel gives the filter's part; this base holds the
// header, the rows of sliders and what all filters share.
class AdjustmentPanel : public QWidget {
    Q_OBJECT

public:
    using Index = std::int64_t;

    // `role` names the panel "adjustments.<role>" and its controls "adjustments.<role>.<control>".
    AdjustmentPanel(const QString& role, const QString& title, std::shared_ptr<FramePlayer> framePlayer, QWidget* parent = nullptr);
    ~AdjustmentPanel() override;

    // Enables the header buttons, shows the filter at the player's frame and
    // sets the show/hide image.
    void reloadHeader();

    // The keyframe switch, the disclosure and the title send toggleKeyframe,
    // the sliders performChange.
    Q_INVOKABLE void restoreKeyframe(QObject* sender);
    Q_INVOKABLE void showHideKeyFrame(QObject* sender);
    Q_INVOKABLE void goToPreviousKeyFrame(QObject* sender);
    Q_INVOKABLE void goToNextKeyFrame(QObject* sender);
    Q_INVOKABLE void toggleKeyframe(QObject* sender);
    Q_INVOKABLE void performChange(QObject* sender);

    // The height the settings area opens (or closes) to.
    int settingsHeight() const { return targetSettingsHeight; }
    QWidget& settingsContainer() const { return *settingsArea; }
    Subscriptions& subscriptions() { return followed; }

protected:
    // The filter at a frame: the switch, the expansion and the sliders.
    virtual void reloadControls(Index index) = 0;
    // The switch and the sliders written into the edition at a frame.
    virtual void applyControls(Index index) = 0;

    // At the player's frame.
    virtual bool canRestoreKeyframe() const = 0;
    virtual bool isKeyframeHidden() const = 0;
    virtual bool canShowHideKeyframe() const = 0;
    virtual bool hasPreviousKeyframe() const = 0;
    virtual bool hasNextKeyframe() const = 0;
    virtual void restoreCurrentKeyframe() = 0;
    virtual void toggleCurrentKeyframeVisibility() = 0;
    virtual void goToPreviousKeyframe() = 0;
    virtual void goToNextKeyframe() = 0;

    void addSliderRow(const QString& role, const QString& title, double minimum, double maximum,
                      std::optional<int> tickMarks, AdjustmentReadoutKind readout);
    // Sets the slider of a row (and its read-out), enabled or not.
    void showSliderValue(std::size_t row, double value, bool enabled);
    // The value of a row's slider while the user can set it.
    std::optional<double> sliderValue(std::size_t row) const;
    void setKeyframeSwitchOn(bool on);
    bool isKeyframeSwitchOn() const;
    // Opens or closes the settings area: animated while the panel is shown, at once otherwise.
    void setExpanded(bool expanded);

    Timelapse& timelapse() const;
    FramePlayer& framePlayer() const { return *player; }
    const ColorAdjustment& colorAdjustment() const;
    Index currentIndex() const;
    // Shows frame k, keeping the player's other wishes (playing, clip).
    void showFrame(Index index);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct SliderRow {
        AdjustmentSlider* slider;
        AdjustmentReadoutField* field;
        AdjustmentReadoutKind readout;
    };

    QToolButton* makeHeaderButton(const QString& control, const QString& toolTip, const char* symbol, void (AdjustmentPanel::*action)(QObject*));
    void sliderTracking(corvane::TrackingSlider& slider);
    void endDragGroup();

    std::shared_ptr<FramePlayer> player;
    QToolButton* disclosureButton;
    QPushButton* titleButton;
    QCheckBox* keyframeSwitch;
    QToolButton* restoreButton;
    QToolButton* showHideButton;
    QToolButton* previousKeyframeButton;
    QToolButton* nextKeyframeButton;
    QWidget* settingsArea;
    QWidget* settingsContent;
    QGridLayout* settingsGrid;
    QPropertyAnimation* heightAnimation;
    std::vector<SliderRow> sliderRows;
    int targetSettingsHeight = 0;
    // A slider drag is one undo step: its changes collect in one group.
    bool isDragGroupOpen = false;
    Subscriptions followed;
};

} // namespace vellora
