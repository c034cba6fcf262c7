/*
 * Turns drops off for the label itself.
 */
#include "Corvane/controls/NoDropImageView.h"

namespace corvane {

NoDropImageView::NoDropImageView(QWidget* parent)
    : QLabel(parent)
{
    setAcceptDrops(false);
}

} // namespace corvane
