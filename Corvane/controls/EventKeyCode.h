#pragma once

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace corvane {

// A hardware key code, as key handlers compare it with the named keys. The
// named keys are process-wide values that start with the codes below and may
// be replaced; a replacement is seen by every later reader. Main thread only.
struct EventKeyCode {
    std::uint16_t rawValue = 0;

    constexpr EventKeyCode() = default;
    constexpr explicit EventKeyCode(std::uint16_t code) : rawValue(code) {}

    constexpr bool operator==(const EventKeyCode&) const = default;

    // The key code of a Qt key event: from the position of the key (its native
    // scan code, as X11 and Wayland give it) when the event has one we know,
    // else from the key Qt reports (which follows the layout); nothing for a
    // key without a code here.
    static std::optional<EventKeyCode> fromKeyEvent(const QKeyEvent& event);

    static EventKeyCode digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9;
    static EventKeyCode letterA, letterB, letterC, letterD, letterE, letterF, letterG, letterH, letterI, letterJ, letterK, letterL, letterM;
    static EventKeyCode letterN, letterO, letterP, letterQ, letterR, letterS, letterT, letterU, letterV, letterW, letterX, letterY, letterZ;
    // `enter` is the main Return key, `deleteKey` the backspace key.
    static EventKeyCode space, escape, leftArrow, rightArrow, downArrow, upArrow, enter, deleteKey, tab;
};

} // namespace corvane
