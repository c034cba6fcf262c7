#pragma once

#include "Quillory/marketing/CatalogueFields.h"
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

    // Each field with its catalogue key, in the order they are written.
    template <typename Self, typename Visit>
    static void forEachField(Self& record, Visit&& visit)
    {
        visit("name", record.name);
        visit("website_url", record.websiteURL);
        visit("products_page_url", record.productsPageURL);
        visit("youtube_page_url", record.youtubePageURL);
        visit("twitter_page_url", record.twitterPageURL);
        visit("legal_page_url", record.legalPageURL);
        visit("support_page_url", record.supportPageURL);
        visit("support_forum_url", record.supportForumURL);
        visit("ios_appstore_url", record.iOSAppStoreURL);
        visit("mac_appstore_url", record.macAppStoreURL);
    }

    static MarketingCompany decode(const corvane::KeyedDecoder& container) { return CatalogueFields::decode<MarketingCompany>(container); }
    void encode(corvane::KeyedEncoder& container) const { CatalogueFields::encode(*this, container); }

    // The catalogue's fields; the image is not one of them.
    bool operator==(const MarketingCompany& other) const { return CatalogueFields::equal(*this, other); }

private:
    CatalogueImage iconImage;
};

} // namespace quillory
