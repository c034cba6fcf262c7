#pragma once

#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"
#include "Quillory/marketing/CatalogueImage.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace quillory {

// The maker in the product catalogue: its name and links (none where the
// catalogue gives null). Every key must be present when it is read.
struct MarketingCompany {
    QString name;
    std::optional<QUrl> websiteURL;
    std::optional<QUrl> productsPageURL;
    std::optional<QUrl> youtubePageURL;
    std::optional<QUrl> twitterPageURL;
    std::optional<QUrl> legalPageURL;
    std::optional<QUrl> supportPageURL;
    std::optional<QUrl> supportForumURL;
    std::optional<QUrl> iOSAppStoreURL;
    std::optional<QUrl> macAppStoreURL;

    // The image "CompanyIcon", whatever the company.
    const std::optional<QImage>& icon() const { return iconImage.image(QStringLiteral("CompanyIcon")); }
    void setIcon(std::optional<QImage> image) { iconImage.set(std::move(image)); }

    std::optional<QUrl> storeURL() const { return macStoreURL(); }
    std::optional<QUrl> macStoreURL() const { return productsPageURL; }
    std::optional<QUrl> iOSStoreURL() const { return iOSAppStoreURL ? iOSAppStoreURL : productsPageURL; }

    static MarketingCompany decode(const corvane::KeyedDecoder& container);
    void encode(corvane::KeyedEncoder& container) const;

    // The catalogue's fields; the image is not one of them.
    bool operator==(const MarketingCompany& other) const;

private:
    CatalogueImage iconImage;
};

} // namespace quillory
