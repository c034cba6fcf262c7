#pragma once

#include "Quillory/marketing/MarketingCompany.h"
#include "Quillory/marketing/MarketingProduct.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <vector>

namespace quillory {

// The maker's product catalogue: one JSON object with the "company" and its
// "products". Reading is strict: one missing key, wrong type or bad link
// fails the whole catalogue.
struct MarketingPackage {
    MarketingCompany company;
    std::vector<MarketingProduct> products;

    // Throw corvane::DecodingError for a catalogue that does not read, and
    // std::runtime_error for a file that cannot be read.
    static MarketingPackage read(const QString& filePath);
    static MarketingPackage read(const QByteArray& data);

    // Pretty-printed JSON.
    QByteArray writeMarketingToData() const;
    // Replaces the file in one step: on any failure (throws std::runtime_error)
    // the file that was there is left as it was.
    void writeMarketing(const QString& filePath) const;

    template <typename Self, typename Visit>
    static void forEachField(Self& record, Visit&& visit)
    {
        visit("company", record.company);
        visit("products", record.products);
    }

    static MarketingPackage decode(const corvane::KeyedDecoder& container) { return CatalogueFields::decode<MarketingPackage>(container); }
    void encode(corvane::KeyedEncoder& container) const { CatalogueFields::encode(*this, container); }

    bool operator==(const MarketingPackage&) const = default;
};

} // namespace quillory
