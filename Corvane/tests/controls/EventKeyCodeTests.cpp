/*
 * Checks the codes of the named keys and how a Qt key event is turned into a code. fromKeyEvent
 * goes by the scan code, the key's position, and falls back on the key Qt reports when the scan
 * code is zero or unknown; if that key is unknown too, there is no result. The named keys are
 * shared values that a program can replace, so a test that changes one has to put it back for the
 * tests that run after it.
 */
#include "Corvane/controls/EventKeyCode.h"

#include <QtGui/QKeyEvent>
#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using corvane::EventKeyCode;

// The letters stand at the positions of a French keyboard: A has 12, where a US keyboard has Q,
// and M has 41, where it has the semicolon. The position test below relies on the same codes, so
// copying a US table into this one would break both.
TEST(EventKeyCode, NamedKeysStartWithTheirCodes)
{
    const struct {
        const EventKeyCode& key;
        std::uint16_t code;
    } table[] = {
        {EventKeyCode::digit0, 29}, {EventKeyCode::digit1, 18}, {EventKeyCode::digit2, 19}, {EventKeyCode::digit3, 20},
        {EventKeyCode::digit4, 21}, {EventKeyCode::digit5, 23}, {EventKeyCode::digit6, 22}, {EventKeyCode::digit7, 26},
        {EventKeyCode::digit8, 28}, {EventKeyCode::digit9, 25},
        {EventKeyCode::letterA, 12}, {EventKeyCode::letterB, 11}, {EventKeyCode::letterC, 8}, {EventKeyCode::letterD, 2},
        {EventKeyCode::letterE, 14}, {EventKeyCode::letterF, 3}, {EventKeyCode::letterG, 5}, {EventKeyCode::letterH, 4},
        {EventKeyCode::letterI, 34}, {EventKeyCode::letterJ, 38}, {EventKeyCode::letterK, 40}, {EventKeyCode::letterL, 37},
        {EventKeyCode::letterM, 41}, {EventKeyCode::letterN, 45}, {EventKeyCode::letterO, 31}, {EventKeyCode::letterP, 35},
        {EventKeyCode::letterQ, 0}, {EventKeyCode::letterR, 15}, {EventKeyCode::letterS, 1}, {EventKeyCode::letterT, 17},
        {EventKeyCode::letterU, 32}, {EventKeyCode::letterV, 9}, {EventKeyCode::letterW, 6}, {EventKeyCode::letterX, 7},
        {EventKeyCode::letterY, 16}, {EventKeyCode::letterZ, 13},
        {EventKeyCode::space, 49}, {EventKeyCode::escape, 53}, {EventKeyCode::leftArrow, 123}, {EventKeyCode::rightArrow, 124},
        {EventKeyCode::downArrow, 125}, {EventKeyCode::upArrow, 126}, {EventKeyCode::enter, 36}, {EventKeyCode::deleteKey, 51},
        {EventKeyCode::tab, 48},
    };
    std::set<std::uint16_t> codes;
    for (const auto& entry : table) {
        EXPECT_EQ(entry.key.rawValue, entry.code);
        codes.insert(entry.key.rawValue);
    }
    // No two named keys share a code.
    EXPECT_EQ(codes.size(), std::size(table));
    EXPECT_EQ(EventKeyCode(0), EventKeyCode::letterQ);
    EXPECT_EQ(EventKeyCode(12), EventKeyCode::letterA);
    // A code need not belong to a named key, and the largest 16-bit number has to be kept
    // unchanged.
    EXPECT_EQ(EventKeyCode(65535).rawValue, 65535);
    EXPECT_FALSE(EventKeyCode(50) == EventKeyCode::space);
}

TEST(EventKeyCode, QtKeyEventsMapToTheirCodes)
{
    const struct {
        int key;
        EventKeyCode code;
    } table[] = {
        {Qt::Key_Left, EventKeyCode(123)}, {Qt::Key_Right, EventKeyCode(124)}, {Qt::Key_Space, EventKeyCode(49)},
        {Qt::Key_Escape, EventKeyCode(53)}, {Qt::Key_Return, EventKeyCode(36)}, {Qt::Key_Backspace, EventKeyCode(51)},
        {Qt::Key_A, EventKeyCode(12)}, {Qt::Key_Q, EventKeyCode(0)}, {Qt::Key_7, EventKeyCode(26)},
    };
    for (const auto& entry : table) {
        // An event built this way has scan code 0, so the result comes from the reported key
        // alone: Key_A gives 12 and Key_Q gives 0.
        const QKeyEvent event(QEvent::KeyPress, entry.key, Qt::NoModifier);
        EXPECT_EQ(EventKeyCode::fromKeyEvent(event), entry.code) << entry.key;
    }
    EXPECT_FALSE(EventKeyCode::fromKeyEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier)).has_value());
}

TEST(EventKeyCode, AKeysPositionDecidesItsCodeWhateverTheLayout)
{
    // Linux input codes of key positions, as X11 and Wayland report them (moved up by 8).
    constexpr quint32 x11 = 8;
    // Key_Z and Key_Y both give letterY with scan code 21 + 8 = 29, since the position outranks
    // the reported key. The US M, at 50 + 8 = 58, gives 46 and not letterM, which is 41. The rows
    // with scan code 0 or an unknown position show the fallback, and the last one, with neither
    // known, expects an empty result.
    const struct {
        const char* what;
        int key;
        quint32 scanCode;
        std::optional<EventKeyCode> code;
    } table[] = {
        {"the German Z, where a US keyboard has Y", Qt::Key_Z, 21 + x11, EventKeyCode::letterY},
        {"the US Y on the same key", Qt::Key_Y, 21 + x11, EventKeyCode::letterY},
        {"the French A, where a US keyboard has Q", Qt::Key_A, 16 + x11, EventKeyCode::letterA},
        {"the French M, where a US keyboard has the semicolon", Qt::Key_M, 39 + x11, EventKeyCode::letterM},
        {"the US M", Qt::Key_M, 50 + x11, EventKeyCode(46)},
        {"space", Qt::Key_Space, 57 + x11, EventKeyCode::space},
        {"the left arrow", Qt::Key_Left, 105 + x11, EventKeyCode::leftArrow},
        {"Return", Qt::Key_Return, 28 + x11, EventKeyCode::enter},
        {"the keypad Enter", Qt::Key_Enter, 96 + x11, EventKeyCode(76)},
        {"no scan code: the key Qt reports", Qt::Key_Z, 0, EventKeyCode::letterZ},
        {"an unknown position: the key Qt reports", Qt::Key_Escape, 190 + x11, EventKeyCode::escape},
        {"an unknown position and key", Qt::Key_F13, 183 + x11, std::nullopt},
    };
    for (const auto& entry : table) {
        // The last three arguments are the scan code, the native key and the native modifiers. The
        // latter two stay 0, so the result can't depend on them.
        const QKeyEvent event(QEvent::KeyPress, entry.key, Qt::NoModifier, entry.scanCode, 0, 0);
        EXPECT_EQ(EventKeyCode::fromKeyEvent(event), entry.code) << entry.what;
    }
}

TEST(EventKeyCode, AReplacedKeyIsSeenByEveryLaterReader)
{
    const EventKeyCode original = EventKeyCode::space;
    // space now holds 36, the code that a Return event maps to, so the comparison below succeeds
    // only if the new value is the one being read.
    EventKeyCode::space = EventKeyCode(36);
    const QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(EventKeyCode::fromKeyEvent(returnKey), EventKeyCode::space);
    // The checks before this line are EXPECT and not ASSERT, so a failure still gets here and the
    // key is restored for later tests.
    EventKeyCode::space = original;
    EXPECT_EQ(EventKeyCode::space.rawValue, 49);
}

} // namespace
