/*
 * Converts an orientation to its case name and back. fromRawValue compares the text with what
 * rawValue gives for each case, so the two directions agree without a second list of names here.
 */
#include "Corvane/graphics/ExifOrientation.h"

namespace corvane {

QString ExifOrientation::rawValue() const
{
    switch (value_) {
    case horizontal: return QStringLiteral("horizontal");
    case mirrorHorizontal: return QStringLiteral("mirrorHorizontal");
    case rotate180: return QStringLiteral("rotate180");
    case mirrorVertical: return QStringLiteral("mirrorVertical");
    case mirrorHorizontalAndRotate270CW: return QStringLiteral("mirrorHorizontalAndRotate270CW");
    case rotate90CW: return QStringLiteral("rotate90CW");
    case mirrorHorizontalAndRotate90CW: return QStringLiteral("mirrorHorizontalAndRotate90CW");
    case rotate270CW: return QStringLiteral("rotate270CW");
    }
    // Reached only when value_ equals none of the enumerators, which the program must never let
    // happen.
    Q_UNREACHABLE();
    return {};
}

std::optional<ExifOrientation> ExifOrientation::fromRawValue(const QString& rawValue)
{
    for (const Case orientation : allCases()) {
        // The comparison is exact and case-sensitive: "rotate180" is found, "Rotate180" ends in
        // nullopt.
        if (ExifOrientation(orientation).rawValue() == rawValue)
            return ExifOrientation(orientation);
    }
    return std::nullopt;
}

} // namespace corvane
