#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

namespace quillory {

// An image of the catalogue, found among the kit's resources by name on first
// read and kept, a missing one included; a setter may replace it.
class CatalogueImage {
public:
    const std::optional<QImage>& image(const QString& name) const;
    void set(std::optional<QImage> replacement) { loaded = std::move(replacement); }

private:
    mutable std::optional<std::optional<QImage>> loaded;
};

} // namespace quillory
