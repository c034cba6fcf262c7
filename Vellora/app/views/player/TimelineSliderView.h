#pragma once

#include "Vellora/app/views/player/TimelineGeometry.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QPainter;

namespace vellora {

// The horizontal timeline of a player: a striped slider, a clip bar framing
// the part that plays with a grip at each end, and a capsule cursor at the
// current position. It knows nothing of players: its data come from the
// getters below, in fractions of the time line (0 start, 1 end), and every
// gesture ends in the player hooks, which subclasses bind to a player.
//
// One gesture: the mouse-down saves the position and pauses playback, then
// either grabs a clip control (the saved position stays, so the mouse-up can
// return to it) or seeks the cursor (the saved position is dropped at once);
// the mouse-up resumes playback. Drags never move the window, and the
// timeline takes no keyboard focus: keys go to the player controls. Keys sent
// to it still work: the arrows step a frame, Space plays or pauses, and any
// other key goes on to its parent unchanged.
class TimelineSliderView : public QWidget {
    Q_OBJECT

public:
    explicit TimelineSliderView(QWidget* parent = nullptr);

    // Repaints; the clip bar follows the data.
    void refresh();

    TimelineGeometry geometry() const;
    TimelineGeometry::MouseMove mouseMove() const { return currentMove; }
    double lastDelta() const { return grabOffset; }

    virtual bool isActive() const { return true; }
    virtual double position() const { return 0.5; }
    virtual double clipStart() const { return 0; }
    virtual double clipEnd() const { return 1; }
    virtual bool showsClipControls() const { return true; }
    virtual bool showsCursor() const { return true; }

    QSize sizeHint() const override;

protected:
    // The player hooks; the base prints "<hook> is not overriden" for each.
    virtual void seekPlayerPosition(double fraction);
    virtual void savePlayerClipStart(double fraction);
    virtual void savePlayerClipEnd(double fraction);
    virtual void saveCurrentPosition();
    virtual void restoreCurrentPosition();
    virtual void cleanCurrentPosition();
    virtual void temporaryPause();
    virtual void temporaryPlay();
    virtual void seekPreviousFrame();
    virtual void seekNextFrame();
    virtual void playPause();
    // Where a subclass follows its player; the base follows nothing.
    virtual void startObserving() {}
    virtual void stopObserving() {}
    // False keeps a mouse-down from starting a gesture (after the position
    // was saved and playback paused).
    virtual bool shouldTrackMouseDown(platform::Point point);
    // Drawn over the slider's stripes, under its outline and the cursor; the
    // painter draws in the timeline's y-up coordinates.
    virtual void drawSliderDecorations(QPainter& painter);

    // Black, and the label colour of the palette.
    virtual QColor primaryColor() const;
    virtual QColor secondaryColor() const;
    static QColor accentColor();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The event's place in the timeline's y-up coordinates.
    platform::Point location(const QMouseEvent& event) const;

private:
    void drawSlider(QPainter& painter, const TimelineGeometry& shape);
    void drawClipBar(QPainter& painter, const TimelineGeometry& shape);

    TimelineGeometry::MouseMove currentMove = TimelineGeometry::MouseMove::cursor;
    double grabOffset = 0;
    bool isTracking = false;
};

} // namespace vellora
