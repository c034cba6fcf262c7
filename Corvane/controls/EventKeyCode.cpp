/*
 * Turns a Qt key event into a hardware key code and gives the named keys their starting codes. An
 * event is looked up by the position of the pressed key first, and by the key Qt reports only when
 * that finds nothing. The named keys take their codes from the same table as that second lookup,
 * so the two tables must agree: position 16 and Qt::Key_A both give 12. A code changed in one
 * table has to change in the other too.
 */
#include "Corvane/controls/EventKeyCode.h"

#include <QtGui/QKeyEvent>

#include <array>
#include <utility>

namespace corvane {

namespace {

// The hardware code of each key we name. The letters A, Q, W, Z and M sit
// where a French keyboard has them; the other keys are in their US places.
constexpr std::array<std::pair<int, std::uint16_t>, 47> keyCodes{{
    {Qt::Key_0, 29}, {Qt::Key_1, 18}, {Qt::Key_2, 19}, {Qt::Key_3, 20}, {Qt::Key_4, 21},
    {Qt::Key_5, 23}, {Qt::Key_6, 22}, {Qt::Key_7, 26}, {Qt::Key_8, 28}, {Qt::Key_9, 25},
    {Qt::Key_A, 12}, {Qt::Key_B, 11}, {Qt::Key_C, 8}, {Qt::Key_D, 2}, {Qt::Key_E, 14},
    {Qt::Key_F, 3}, {Qt::Key_G, 5}, {Qt::Key_H, 4}, {Qt::Key_I, 34}, {Qt::Key_J, 38},
    {Qt::Key_K, 40}, {Qt::Key_L, 37}, {Qt::Key_M, 41}, {Qt::Key_N, 45}, {Qt::Key_O, 31},
    {Qt::Key_P, 35}, {Qt::Key_Q, 0}, {Qt::Key_R, 15}, {Qt::Key_S, 1}, {Qt::Key_T, 17},
    {Qt::Key_U, 32}, {Qt::Key_V, 9}, {Qt::Key_W, 6}, {Qt::Key_X, 7}, {Qt::Key_Y, 16},
    {Qt::Key_Z, 13},
    {Qt::Key_Space, 49}, {Qt::Key_Escape, 53}, {Qt::Key_Left, 123}, {Qt::Key_Right, 124},
    {Qt::Key_Down, 125}, {Qt::Key_Up, 126}, {Qt::Key_Return, 36}, {Qt::Key_Enter, 76},
    {Qt::Key_Backspace, 51}, {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48},
}};

// The code of each key position, by its Linux input code (what X11 and
// Wayland report as the native scan code, less 8): the code follows where the
// key sits, whatever the keyboard layout prints on it.
constexpr std::array<std::pair<std::uint32_t, std::uint16_t>, 63> positionCodes{{
    {1, 53}, {2, 18}, {3, 19}, {4, 20}, {5, 21}, {6, 23}, {7, 22}, {8, 26}, {9, 28}, {10, 25}, {11, 29},
    {12, 27}, {13, 24}, {14, 51}, {15, 48},
    {16, 12}, {17, 13}, {18, 14}, {19, 15}, {20, 17}, {21, 16}, {22, 32}, {23, 34}, {24, 31}, {25, 35},
    {26, 33}, {27, 30}, {28, 36},
    {30, 0}, {31, 1}, {32, 2}, {33, 3}, {34, 5}, {35, 4}, {36, 38}, {37, 40}, {38, 37}, {39, 41}, {40, 39},
    {41, 50}, {43, 42},
    {44, 6}, {45, 7}, {46, 8}, {47, 9}, {48, 11}, {49, 45}, {50, 46}, {51, 43}, {52, 47}, {53, 44},
    {57, 49}, {96, 76}, {103, 126}, {105, 123}, {106, 124}, {108, 125},
    {55, 67}, {74, 78}, {78, 69}, {98, 75}, {111, 117}, {86, 10},
}};

// X11 and Wayland key codes are Linux input codes moved up by 8.
constexpr std::uint32_t scanCodeOffset = 8;

// Takes the offset off a native scan code and searches positionCodes for the rest. Scan code 24 is
// position 16 and gives 12, the code letterA starts with; 38 is position 30 and gives 0, which is
// a code and not a miss.
constexpr std::optional<std::uint16_t> codeOfPosition(std::uint32_t scanCode)
{
    // Keeps the unsigned subtraction below from wrapping, and covers the 0 that an event without a
    // native scan code carries.
    if (scanCode <= scanCodeOffset)
        return std::nullopt;
    for (const auto& [position, code] : positionCodes) {
        if (position == scanCode - scanCodeOffset)
            return code;
    }
    return std::nullopt;
}

// Looks a Qt key up in keyCodes; a key that is not listed, such as Qt::Key_F1, gives nothing.
constexpr std::optional<std::uint16_t> codeOf(int key)
{
    for (const auto& [qtKey, code] : keyCodes) {
        if (qtKey == key)
            return code;
    }
    return std::nullopt;
}

// Dereferences the lookup unchecked, so the key must be listed in keyCodes. The whole chain is
// constexpr, so the named keys below hold their codes before any dynamic initialiser runs.
constexpr EventKeyCode initial(Qt::Key key)
{
    return EventKeyCode(*codeOf(key));
}

} // namespace

std::optional<EventKeyCode> EventKeyCode::fromKeyEvent(const QKeyEvent& event)
{
    // The condition tests whether a code was found, not its value, so code 0 is returned like the
    // rest.
    if (const auto code = codeOfPosition(event.nativeScanCode()))
        return EventKeyCode(*code);
    // Reached by events made in code without a scan code, and by keys whose position is not
    // listed.
    if (const auto code = codeOf(event.key()))
        return EventKeyCode(*code);
    return std::nullopt;
}

EventKeyCode EventKeyCode::digit0 = initial(Qt::Key_0);
EventKeyCode EventKeyCode::digit1 = initial(Qt::Key_1);
EventKeyCode EventKeyCode::digit2 = initial(Qt::Key_2);
EventKeyCode EventKeyCode::digit3 = initial(Qt::Key_3);
EventKeyCode EventKeyCode::digit4 = initial(Qt::Key_4);
EventKeyCode EventKeyCode::digit5 = initial(Qt::Key_5);
EventKeyCode EventKeyCode::digit6 = initial(Qt::Key_6);
EventKeyCode EventKeyCode::digit7 = initial(Qt::Key_7);
EventKeyCode EventKeyCode::digit8 = initial(Qt::Key_8);
EventKeyCode EventKeyCode::digit9 = initial(Qt::Key_9);
EventKeyCode EventKeyCode::letterA = initial(Qt::Key_A);
EventKeyCode EventKeyCode::letterB = initial(Qt::Key_B);
EventKeyCode EventKeyCode::letterC = initial(Qt::Key_C);
EventKeyCode EventKeyCode::letterD = initial(Qt::Key_D);
EventKeyCode EventKeyCode::letterE = initial(Qt::Key_E);
EventKeyCode EventKeyCode::letterF = initial(Qt::Key_F);
EventKeyCode EventKeyCode::letterG = initial(Qt::Key_G);
EventKeyCode EventKeyCode::letterH = initial(Qt::Key_H);
EventKeyCode EventKeyCode::letterI = initial(Qt::Key_I);
EventKeyCode EventKeyCode::letterJ = initial(Qt::Key_J);
EventKeyCode EventKeyCode::letterK = initial(Qt::Key_K);
EventKeyCode EventKeyCode::letterL = initial(Qt::Key_L);
EventKeyCode EventKeyCode::letterM = initial(Qt::Key_M);
EventKeyCode EventKeyCode::letterN = initial(Qt::Key_N);
EventKeyCode EventKeyCode::letterO = initial(Qt::Key_O);
EventKeyCode EventKeyCode::letterP = initial(Qt::Key_P);
// Starts as 0, which is also the value of a default-constructed EventKeyCode, so the two compare
// equal.
EventKeyCode EventKeyCode::letterQ = initial(Qt::Key_Q);
EventKeyCode EventKeyCode::letterR = initial(Qt::Key_R);
EventKeyCode EventKeyCode::letterS = initial(Qt::Key_S);
EventKeyCode EventKeyCode::letterT = initial(Qt::Key_T);
EventKeyCode EventKeyCode::letterU = initial(Qt::Key_U);
EventKeyCode EventKeyCode::letterV = initial(Qt::Key_V);
EventKeyCode EventKeyCode::letterW = initial(Qt::Key_W);
EventKeyCode EventKeyCode::letterX = initial(Qt::Key_X);
EventKeyCode EventKeyCode::letterY = initial(Qt::Key_Y);
EventKeyCode EventKeyCode::letterZ = initial(Qt::Key_Z);
EventKeyCode EventKeyCode::space = initial(Qt::Key_Space);
EventKeyCode EventKeyCode::escape = initial(Qt::Key_Escape);
EventKeyCode EventKeyCode::leftArrow = initial(Qt::Key_Left);
EventKeyCode EventKeyCode::rightArrow = initial(Qt::Key_Right);
EventKeyCode EventKeyCode::downArrow = initial(Qt::Key_Down);
EventKeyCode EventKeyCode::upArrow = initial(Qt::Key_Up);
// Keypad Enter has its own code, 76, so it does not equal this one, 36.
EventKeyCode EventKeyCode::enter = initial(Qt::Key_Return);
EventKeyCode EventKeyCode::deleteKey = initial(Qt::Key_Backspace);
// Shift+Tab, which Qt reports as Qt::Key_Backtab, has the same code, 48, and so matches too.
EventKeyCode EventKeyCode::tab = initial(Qt::Key_Tab);

} // namespace corvane
