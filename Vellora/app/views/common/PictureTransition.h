#pragma once

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPixmap>

#include <functional>

class QPainter;

namespace vellora {

// How a picture view moves from one frame to the next, over the duration of
// the current animation context (AnimationContext.h): the rectangle the
// picture fills glides to its new place (a re-fit), and a new frame fades in
// over the one it replaces (a cross-fade). A frame that comes while a fade
// runs, or soon after one that did, shows at once and keeps the quiet spell
// going, so frames coming faster than a fade (playback, scrubbing) never
// queue fades and the newest one is always what shows. Main thread only.
class PictureTransition : public QObject {
    Q_OBJECT

public:
    PictureTransition();

    // The rectangle to draw the picture in now: the re-fit's while it runs,
    // else `target`.
    QRectF shownRect(const QRectF& target) const;
    // Glides from `from` to `to`; nothing when they are equal or when a
    // re-fit already goes to `to`. Without animation the re-fit ends at once.
    void refit(const QRectF& from, const QRectF& to, bool animated);
    void endRefit();

    // A new frame replaces the shown one. Animated, and outside a quiet
    // spell, the picture of the old one (made by `oldPicture` only then;
    // null: nothing to fade) lies under it as it fades in; otherwise the new
    // frame shows at once.
    void replace(const std::function<QPixmap()>& oldPicture, bool animated);
    bool isFading() const { return !fadingPicture.isNull(); }
    // Draws the picture being replaced into `rect` and `drawNew` over it at
    // the fade's opacity, or only `drawNew` when nothing fades.
    void draw(QPainter& painter, const QRectF& rect, const std::function<void()>& drawNew) const;

    // Tests drive these to a point of their choice.
    QVariantAnimation& refitAnimation() { return refitting; }
    QVariantAnimation& fadeAnimation() { return fading; }

Q_SIGNALS:
    // The shown rectangle or the fade moved on: the view repaints.
    void stepped();
    // The rectangle moved on: tools over the picture follow it.
    void refitStepped();

private:
    QVariantAnimation refitting;
    QVariantAnimation fading;
    QPixmap fadingPicture;
};

} // namespace vellora
