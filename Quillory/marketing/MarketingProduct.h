#pragma once

#include "Quillory/marketing/CatalogueFields.h"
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

    // Each field with its catalogue key, in the order they are written.
    template <typename Self, typename Visit>
    static void forEachField(Self& record, Visit&& visit)
    {
        visit("name", record.name);
        visit("website_page_url", record.websitePageURL);
        visit("ios_free_version_url", record.iOSFreeVersionURL);
        visit("ios_paid_version_url", record.iOSPaidVersionURL);
        visit("mac_free_version_url", record.macFreeVersionURL);
        visit("mac_paid_version_url", record.macPaidVersionURL);
    }

    static MarketingProduct decode(const corvane::KeyedDecoder& container) { return CatalogueFields::decode<MarketingProduct>(container); }
    void encode(corvane::KeyedEncoder& container) const { CatalogueFields::encode(*this, container); }

    // The catalogue's fields; the images are not among them.
    bool operator==(const MarketingProduct& other) const { return CatalogueFields::equal(*this, other); }

private:
    CatalogueImage macIconImage;
    CatalogueImage iOSIconImage;
};

} // namespace quillory
