/*
 * Reads, writes and compares the company record by walking a list that pairs each JSON key with
 * its field.
 */
#include "Quillory/marketing/MarketingCompany.h"

namespace quillory {

namespace {

// Each field with its catalogue key, in the order they are written.
template <typename Company, typename Visit>
void forEachField(Company& company, Visit&& visit)
{
    visit("name", company.name);
    visit("website_url", company.websiteURL);
    visit("products_page_url", company.productsPageURL);
    visit("youtube_page_url", company.youtubePageURL);
    visit("twitter_page_url", company.twitterPageURL);
    visit("legal_page_url", company.legalPageURL);
    visit("support_page_url", company.supportPageURL);
    visit("support_forum_url", company.supportForumURL);
    visit("ios_appstore_url", company.iOSAppStoreURL);
    visit("mac_appstore_url", company.macAppStoreURL);
}

} // namespace

MarketingCompany MarketingCompany::decode(const corvane::KeyedDecoder& container)
{
    MarketingCompany company;
    // The generic lambda takes the plain name as well as the optional links, each decoded as its
    // own type. As a missing key fails the read, renaming one shuts out existing catalogues.
    forEachField(company, [&](const char* key, auto& field) { container.implicitDecode(key, field); });
    return company;
}

void MarketingCompany::encode(corvane::KeyedEncoder& container) const
{
    forEachField(*this, [&](const char* key, const auto& field) { container.encode(key, field); });
}

bool MarketingCompany::operator==(const MarketingCompany& other) const
{
    // Comparing the encoded JSON makes exactly the listed fields count: two companies with equal
    // links are equal even if only one has an icon set.
    corvane::KeyedEncoder mine;
    corvane::KeyedEncoder theirs;
    encode(mine);
    other.encode(theirs);
    return mine.json() == theirs.json();
}

} // namespace quillory
