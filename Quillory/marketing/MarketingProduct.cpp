/*
 * Reads, writes and compares one product by walking its pairs of JSON key and field.
 */
#include "Quillory/marketing/MarketingProduct.h"

namespace quillory {

namespace {

// Each field with its catalogue key, in the order they are written.
template <typename Product, typename Visit>
void forEachField(Product& product, Visit&& visit)
{
    visit("name", product.name);
    visit("website_page_url", product.websitePageURL);
    visit("ios_free_version_url", product.iOSFreeVersionURL);
    visit("ios_paid_version_url", product.iOSPaidVersionURL);
    visit("mac_free_version_url", product.macFreeVersionURL);
    visit("mac_paid_version_url", product.macPaidVersionURL);
}

} // namespace

MarketingProduct MarketingProduct::decode(const corvane::KeyedDecoder& container)
{
    MarketingProduct product;
    // Fields are filled in place in a default-made product; if one fails by throwing, the
    // half-filled product is dropped and no caller sees it.
    forEachField(product, [&](const char* key, auto& field) { container.implicitDecode(key, field); });
    return product;
}

void MarketingProduct::encode(corvane::KeyedEncoder& container) const
{
    forEachField(*this, [&](const char* key, const auto& field) { container.encode(key, field); });
}

bool MarketingProduct::operator==(const MarketingProduct& other) const
{
    // Icons are not encoded and so do not affect equality. MarketingPackage's comparison relies on
    // this operator for its product list, where order counts as well.
    corvane::KeyedEncoder mine;
    corvane::KeyedEncoder theirs;
    encode(mine);
    other.encode(theirs);
    return mine.json() == theirs.json();
}

} // namespace quillory
