#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QVariant>

class QWidget;

namespace corvane {

// Sets properties of an object either at once or through an animation that
// ends at the value set, over the duration of the current animation context
// (AnimationContext.h): `animator(view, animated).setAlphaValue(0)`. Views and
// the layouts that place them (a layout's spacing, a view's fixed height)
// are set the same way. An animation runs while its object lives.
class Animator {
public:
    Animator(QObject& target, bool animated);

    // Sets `property` (a Qt property of the object) to `value`.
    void set(const char* property, const QVariant& value) const;
    // A view's alpha (ViewHelpers.h); nothing when the object is not a widget.
    void setAlphaValue(double alpha) const;
    // A view's frame in its parent.
    void setFrame(const QRect& frame) const;

private:
    void setOn(QObject& object, const char* property, const QVariant& value) const;

    QPointer<QObject> target;
    bool animated;
};

// The object's animator when `animated`, else an animator that sets at once.
Animator animator(QObject& object, bool animated);

} // namespace corvane
