#pragma once

#include <QtWidgets/QWidget>

namespace corvane {

// A view whose own coordinates run down from its top left, as a widget's do:
// the placements that go by "maximum y" (isFlipped in ViewHelpers.h) take its
// bottom edge on screen for it.
class FlippedView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool flipped READ isFlipped CONSTANT)

public:
    explicit FlippedView(QWidget* parent = nullptr);

    bool isFlipped() const { return true; }
};

} // namespace corvane
