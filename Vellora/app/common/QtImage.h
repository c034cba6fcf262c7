#pragma once

#include "Platform/imaging/Image.h"

#include <QtGui/QImage>

namespace vellora {

// A copy of a decoded image that Qt draws, with its own pixels, so it may
// outlive the image and travel from the thread that decoded it.
QImage qtImage(const platform::Image& image);

} // namespace vellora
