/*
 * Passes the parent on; isFlipped in the header is constant.
 */
#include "Corvane/controls/FlippedView.h"

namespace corvane {

FlippedView::FlippedView(QWidget* parent)
    : QWidget(parent)
{
}

} // namespace corvane
