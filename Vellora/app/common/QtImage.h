#pragma once

#include "Platform/imaging/Bitmap.h"
#include "Platform/imaging/Image.h"

#include <QtGui/QImage>

namespace vellora {

// A copy of a decoded image that Qt draws, with its own pixels, so it may
// outlive the image and travel from the thread that decoded it.
QImage qtImage(const platform::Image& image);

// The bitmap's pixels as Qt reads them: shares them when Qt reads the byte
// order as it is, so the bitmap must outlive the result (or the caller copies).
QImage borrowedQtImage(const platform::Bitmap& bitmap);

} // namespace vellora
