#include "Quillory/marketing/CatalogueImage.h"

#include "Platform/foundation/Bundle.h"
#include "Quillory/release/KitBundle.h"

namespace quillory {

const std::optional<QImage>& CatalogueImage::image(const QString& name) const
{
    if (!loaded) {
        loaded.emplace();
        if (const auto url = KitBundle::bundle().urlForResource(name, QStringLiteral("png"))) {
            QImage found(KitBundle::filePath(*url));
            if (!found.isNull())
                loaded->emplace(std::move(found));
        }
    }
    return *loaded;
}

} // namespace quillory
