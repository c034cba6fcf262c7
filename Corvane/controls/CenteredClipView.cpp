/*
 * Relies on QScrollArea's own alignment, set once at construction.
 */
#include "Corvane/controls/CenteredClipView.h"

namespace corvane {

CenteredClipView::CenteredClipView(QWidget* parent)
    : QScrollArea(parent)
{
    setAlignment(Qt::AlignCenter);
}

} // namespace corvane
