#include "Vellora/model/TimelapseExportContent.h"

namespace vellora {

QString TimelapseExportContent::defaultFilename() const
{
    return *this == images ? QStringLiteral("frames") : rawValue();
}

} // namespace vellora
