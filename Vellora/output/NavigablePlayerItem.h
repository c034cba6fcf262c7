#pragma once

namespace vellora {

// A playable item driven by the player controls and the window's player
// actions: the frame player and the preview movie. Callers ask the matching
// query before they enable a button or menu item, and run the action when it
// is chosen.
class NavigablePlayerItem {
public:
    virtual ~NavigablePlayerItem() = default;

    virtual bool canPlayPause() const { return true; }
    virtual bool canSeekFirstFrame() const { return true; }
    virtual bool canSeekPreviousFrame() const { return true; }
    virtual bool canSeekNextFrame() const { return true; }
    virtual bool canSeekLastFrame() const { return true; }

    virtual void playPause() = 0;
    virtual void seekFirstFrame() = 0;
    virtual void seekPreviousFrame() = 0;
    virtual void seekNextFrame() = 0;
    virtual void seekLastFrame() = 0;
};

} // namespace vellora
