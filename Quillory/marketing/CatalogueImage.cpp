/*
 * Loads a bundled PNG on demand, through a path Qt can open.
 */
#include "Quillory/marketing/CatalogueImage.h"

#include "Quillory/marketing/CatalogueResource.h"
#include "Quillory/release/LocalizerDumbClass.h"

namespace quillory {

const std::optional<QImage>& CatalogueImage::image(const QString& name) const
{
    if (!loaded) {
        // Engaged but empty records a miss, so no later call, whatever its name, searches again.
        loaded.emplace();
        if (const auto url = LocalizerDumbClass::bundle().urlForResource(name, QStringLiteral("png"))) {
            QImage found(CatalogueResource::filePath(*url));
            if (!found.isNull())
                loaded->emplace(std::move(found));
        }
    }
    return *loaded;
}

} // namespace quillory
