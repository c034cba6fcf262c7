/*
 * Maps a material number to a fixed opaque colour; a number other than the three named ones gives
 * dark grey.
 */
#include "Quillory/windows/AboutLook.h"

namespace quillory {

QColor AboutLook::materialColour(int material)
{
    switch (material) {
    case underWindowBackground:
        return QColor(0x24, 0x24, 0x27);
    case sidebar:
        return QColor(0xe6, 0xe6, 0xe8);
    case contentBackground:
        return QColor(0xfa, 0xfa, 0xfa);
    default:
        return QColor(0x32, 0x32, 0x35);
    }
}

} // namespace quillory
