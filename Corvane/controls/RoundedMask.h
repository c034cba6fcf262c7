#pragma once

#include <QtCore/QObject>

class QWidget;

namespace corvane {

// Clips a view to a rounded rectangle of the view's size, laid again at every
// resize: the middle stretches with the view and the corners keep their
// radius. The view owns it.
class RoundedMask : public QObject {
    Q_OBJECT

public:
    // Clips `view` with corners of `cornerRadius`, in place of a rounded mask it had.
    static void apply(QWidget& view, double cornerRadius);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RoundedMask(QWidget& view, double cornerRadius);
    void clip(QWidget& view) const;

    double radius;
};

} // namespace corvane
