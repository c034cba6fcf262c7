#pragma once

#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"
#include "Quillory/marketing/CatalogueImage.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace quillory {

// One product of the catalogue. Its name is also the stem of its string-table
// keys and image names. Every key must be present when it is read.
struct MarketingProduct {
    QString name;
    std::optional<QUrl> websitePageURL;
    std::optional<QUrl> iOSFreeVersionURL;
    std::optional<QUrl> iOSPaidVersionURL;
    std::optional<QUrl> macFreeVersionURL;
    std::optional<QUrl> macPaidVersionURL;

    QString nameTableString() const { return name + QStringLiteral("Name"); }
    QString mottoTableString() const { return name + QStringLiteral("Motto"); }
    QString macIconName() const { return name + QStringLiteral("-macOS"); }
    QString iOSIconName() const { return name + QStringLiteral("-iOS"); }

    const std::optional<QImage>& macIcon() const { return macIconImage.image(macIconName()); }
    void setMacIcon(std::optional<QImage> image) { macIconImage.set(std::move(image)); }
    const std::optional<QImage>& iOSIcon() const { return iOSIconImage.image(iOSIconName()); }
    void setIOSIcon(std::optional<QImage> image) { iOSIconImage.set(std::move(image)); }

    bool isHidden() const { return false; }
    std::optional<QUrl> storeURL() const { return websitePageURL; }

    static MarketingProduct decode(const corvane::KeyedDecoder& container);
    void encode(corvane::KeyedEncoder& container) const;

    // The catalogue's fields; the images are not among them.
    bool operator==(const MarketingProduct& other) const;

private:
    CatalogueImage macIconImage;
    CatalogueImage iOSIconImage;
};

} // namespace quillory
