#pragma once

#include <QtWidgets/QScrollArea>

namespace corvane {

// A scroll area flipped as FlippedView is.
class FlippedClipView : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool flipped READ isFlipped CONSTANT)

public:
    explicit FlippedClipView(QWidget* parent = nullptr);

    bool isFlipped() const { return true; }
};

} // namespace corvane
