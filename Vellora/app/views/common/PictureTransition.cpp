/*
 * Runs two separate animations and tells the view through signals when to repaint. The fade
 * animation has two roles: with a picture held in fadingPicture it drives the cross-fade, and
 * without one it only times the quiet spell. replace() chooses between them, and draw() reads the
 * result.
 */
#include "Vellora/app/views/common/PictureTransition.h"

#include "Corvane/controls/AnimationContext.h"

#include <QtGui/QPainter>

namespace vellora {

PictureTransition::PictureTransition()
{
    refitting.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&refitting, &QVariantAnimation::valueChanged, this, [this] {
        Q_EMIT stepped();
        Q_EMIT refitStepped();
    });
    fading.setStartValue(0.0);
    fading.setEndValue(1.0);
    // Between fades the animation only times the quiet spell: nothing to repaint.
    connect(&fading, &QVariantAnimation::valueChanged, this, [this] {
        if (isFading())
            Q_EMIT stepped();
    });
    connect(&fading, &QVariantAnimation::finished, this, [this] {
        // The end of a quiet spell changes nothing on screen. After a fade, the old picture is
        // dropped before the signal, so the repaint draws only the new frame.
        if (!isFading())
            return;
        fadingPicture = QPixmap();
        Q_EMIT stepped();
    });
}

QRectF PictureTransition::shownRect(const QRectF& target) const
{
    return refitting.state() == QAbstractAnimation::Stopped ? target : refitting.currentValue().toRectF();
}

void PictureTransition::refit(const QRectF& from, const QRectF& to, bool animated)
{
    const int milliseconds = corvane::AnimationContext::currentMilliseconds();
    if (!animated || milliseconds == 0 || from == to) {
        endRefit();
        return;
    }
    // Asking again for the same destination lets the running glide go on instead of starting it
    // over.
    if (refitting.state() != QAbstractAnimation::Stopped && refitting.endValue().toRectF() == to)
        return;
    refitting.stop();
    refitting.setDuration(milliseconds);
    refitting.setStartValue(from);
    refitting.setEndValue(to);
    refitting.start();
}

void PictureTransition::endRefit()
{
    if (refitting.state() == QAbstractAnimation::Stopped)
        return;
    // Stopping early brings no further value change, so the signals are sent by hand.
    refitting.stop();
    Q_EMIT stepped();
    Q_EMIT refitStepped();
}

void PictureTransition::replace(const std::function<QPixmap()>& oldPicture, bool animated)
{
    const int milliseconds = corvane::AnimationContext::currentMilliseconds();
    // True during a fade as well as a spell. With a 250 ms duration, a frame at 0 ms fades in; one
    // at 100 ms cuts that fade short and rewinds the timer, so the next fade can start from 350
    // ms.
    const bool quiet = fading.state() != QAbstractAnimation::Stopped;
    if (!animated || milliseconds == 0 || quiet) {
        const bool wasFading = isFading();
        fadingPicture = QPixmap();
        // A spell that runs starts again, so a steady stream of frames stays quiet.
        if (quiet && animated)
            fading.setCurrentTime(0);
        else
            fading.stop();
        if (wasFading)
            Q_EMIT stepped();
        return;
    }
    fadingPicture = oldPicture();
    // A null old picture starts neither a fade nor a quiet spell.
    if (!isFading())
        return;
    fading.setDuration(milliseconds);
    fading.start();
}

void PictureTransition::draw(QPainter& painter, const QRectF& rect, const std::function<void()>& drawNew) const
{
    if (!isFading()) {
        drawNew();
        return;
    }
    painter.drawPixmap(rect, fadingPicture, QRectF(fadingPicture.rect()));
    const double opacity = painter.opacity();
    // Scales the opacity the caller had set: 0.5 halfway through a linear fade gives 0.25. It is
    // restored after drawing.
    painter.setOpacity(opacity * fading.currentValue().toDouble());
    drawNew();
    painter.setOpacity(opacity);
}

} // namespace vellora
