#pragma once

#include "Corvane/controls/BackgroundImageView.h"

namespace quillory {

// The image behind a kit window's content: it accepts no drops, and dragging
// it moves the window.
class DesktopBackgroundImageView : public corvane::BackgroundImageView {
    Q_OBJECT

public:
    explicit DesktopBackgroundImageView(QWidget* parent = nullptr) : corvane::BackgroundImageView(parent) {}
};

} // namespace quillory
