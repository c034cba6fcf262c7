#pragma once

#include <QtWidgets/QWidget>

namespace corvane {
class VisualEffectView;
}

namespace vellora {

// A bar for player buttons and labels: its background is the title-bar
// material, kept below every control placed in the bar and following the
// bar's size.
class PlayerToolbarView : public QWidget {
    Q_OBJECT

public:
    explicit PlayerToolbarView(QWidget* parent = nullptr);

    corvane::VisualEffectView& backgroundBox() const { return *background; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    corvane::VisualEffectView* background = nullptr;
};

} // namespace vellora
