/*
 * Passes the parent on; the constant flipped property is in the header.
 */
#include "Corvane/controls/FlippedClipView.h"

namespace corvane {

FlippedClipView::FlippedClipView(QWidget* parent)
    : QScrollArea(parent)
{
}

} // namespace corvane
