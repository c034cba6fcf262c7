#pragma once

#include "Vellora/app/views/adjustments/AdjustmentPanel.h"
#include "Vellora/app/views/adjustments/AdjustmentReadoutField.h"
#include "Vellora/app/views/adjustments/AdjustmentSlider.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace vellora_testing {

// A render step that counts its renders and, while held, waits before it
// finishes, so that a test can keep the renderer busy. Its frames are blank
// images of the given size.
class HeldRenderer {
public:
    explicit HeldRenderer(int imageWidth = 1, int imageHeight = 1) : state(std::make_shared<State>(imageWidth, imageHeight)) {}
    vellora::FramePlayerQueue::RenderStep step();
    void hold();
    void release();
    int renderCount();

private:
    struct State {
        State(int width, int height) : imageWidth(width), imageHeight(height) {}
        const int imageWidth;
        const int imageHeight;
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        int renders = 0;
    };
    std::shared_ptr<State> state;
};

// A time-lapse of `frameCount` frames (named, never read) and a frame player
// over it, whose frames are blank images of the given size.
struct PlayerFixture {
    explicit PlayerFixture(int frameCount, int imageWidth = 1, int imageHeight = 1);
    ~PlayerFixture();

    // Runs posted notifications and the panels' pending reloads.
    static void settle(const std::vector<vellora::AdjustmentPanel*>& panels);
    // Until nothing renders or waits and the frame shown carries the current edition.
    bool waitForRendering();

    HeldRenderer renderer;
    std::shared_ptr<vellora::Timelapse> timelapse = std::make_shared<vellora::Timelapse>();
    std::shared_ptr<vellora::FramePlayer> player;
};

// The controls of one panel, found by their names.
struct PanelControls {
    PanelControls(QWidget& root, const QString& panelRole);

    vellora::AdjustmentSlider* slider(const QString& row) const;
    vellora::AdjustmentReadoutField* readout(const QString& row) const;

    vellora::AdjustmentPanel* panel;
    QCheckBox* keyframeSwitch;
    QPushButton* title;
    QToolButton* disclosure;
    QToolButton* restore;
    QToolButton* showHide;
    QToolButton* previous;
    QToolButton* next;

private:
    QString prefix;
};

} // namespace vellora_testing
