/*
 * Turns a property change into either an immediate write or a QPropertyAnimation handed to
 * AnimationContext. The choice is made at each call, from the flag and the context's current
 * duration, so one animator can do either in different groups.
 */
#include "Corvane/controls/Animator.h"

#include "Corvane/controls/AnimationContext.h"
#include "Corvane/controls/ViewHelpers.h"

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QGraphicsEffect>
#include <QtWidgets/QWidget>

namespace corvane {

Animator::Animator(QObject& object, bool isAnimated)
    : target(&object)
    , animated(isAnimated)
{
}

void Animator::set(const char* property, const QVariant& value) const
{
    // The QPointer becomes null once the object is destroyed, and the call then does nothing.
    if (target)
        setOn(*target, property, value);
}

void Animator::setAlphaValue(double alpha) const
{
    auto* view = qobject_cast<QWidget*>(target.data());
    if (!view)
        return;
    if (!animated || AnimationContext::currentMilliseconds() == 0) {
        corvane::setAlphaValue(*view, alpha);
        return;
    }
    setOn(opacityEffect(*view), "opacity", alpha);
}

void Animator::setFrame(const QRect& frame) const
{
    set("geometry", frame);
}

void Animator::setOn(QObject& object, const char* property, const QVariant& value) const
{
    const int milliseconds = AnimationContext::currentMilliseconds();
    if (!animated || milliseconds == 0) {
        object.setProperty(property, value);
        return;
    }
    // No start value is set, so Qt begins from the value the property has when the animation
    // starts.
    auto* animation = new QPropertyAnimation(&object, property);
    animation->setDuration(milliseconds);
    animation->setEndValue(value);
    AnimationContext::add(animation);
}

Animator animator(QObject& object, bool animated)
{
    return Animator(object, animated);
}

} // namespace corvane
