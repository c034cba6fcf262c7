/*
 * Serves the catalogue, the acknowledgements and the links taken from them, loading each resource
 * when first asked for. The release controller's configuration names the resources and the current
 * product, so it has to be in place before the first request, because an empty outcome is kept
 * too. Questions and open requests about a link go through the same lookup and therefore agree on
 * which link is meant. The about window is left to an interface controller, which asks back here
 * for the catalogue.
 */
#include "Quillory/marketing/MarketingManager.h"

#include "Quillory/marketing/CatalogueResource.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/release/UrlOpening.h"

namespace quillory {

MarketingManager::MarketingManager(ReleaseController& releaseController_, platform::Bundle resources_)
    : owningController(releaseController_), resources(std::move(resources_))
{
}

MarketingManager::~MarketingManager() = default;

platform::Bundle MarketingManager::defaultResources()
{
    return LocalizerDumbClass::bundle();
}

DesktopMarketingInterfaceController& MarketingManager::interfaceController()
{
    // Made on first use and then kept, so the about window it holds is found again by later calls.
    if (!interface)
        interface = std::make_unique<DesktopMarketingInterfaceController>(*this);
    return *interface;
}

const std::optional<MarketingPackage>& MarketingManager::marketingPackage()
{
    // The outer optional says whether loading was tried, the inner one whether it worked. It is
    // filled before anything can fail, so a missing configuration or file is not tried again.
    if (!package) {
        package.emplace();
        const auto& configuration = owningController.configuration();
        if (configuration && configuration->marketingFilename) {
            if (const auto data = CatalogueResource::read(resources, *configuration->marketingFilename, QStringLiteral("json"), catalogueFolder)) {
                // The data is parsed before the inner optional is filled, so an exception leaves
                // it empty.
                try {
                    package->emplace(MarketingPackage::read(*data));
                } catch (const std::exception&) {
                    // A catalogue that does not read is no catalogue.
                }
            }
        }
    }
    return *package;
}

const std::optional<QString>& MarketingManager::marketingReferences()
{
    if (!references) {
        // Same two-level scheme as the catalogue, but without a parse step that could reject the
        // text: invalid UTF-8 becomes replacement characters.
        references.emplace();
        const auto& configuration = owningController.configuration();
        if (configuration && configuration->referencesFilename) {
            if (const auto data = CatalogueResource::read(resources, *configuration->referencesFilename, QStringLiteral("html")))
                references->emplace(QString::fromUtf8(*data));
        }
    }
    return *references;
}

QString MarketingManager::marketingLocalize(const QString& key)
{
    // Looked up on each call, so a changed table name takes effect at once, unlike a changed
    // catalogue name.
    const auto& configuration = owningController.configuration();
    return resources.localizedString(key, {}, configuration ? configuration->marketingTableName : std::nullopt);
}

const MarketingCompany* MarketingManager::marketingCompany()
{
    const auto& catalogue = marketingPackage();
    // Points into the kept catalogue, which is not reloaded, so the pointer holds as long as this
    // manager.
    return catalogue ? &catalogue->company : nullptr;
}

const MarketingProduct* MarketingManager::marketingProduct()
{
    const auto& configuration = owningController.configuration();
    // Checked first, so that without a product name the catalogue is not loaded at all.
    if (!configuration || !configuration->currentProductName)
        return nullptr;
    const auto& catalogue = marketingPackage();
    if (!catalogue)
        return nullptr;
    // Composed and decomposed spellings must match: "é" as one code point or as "e" plus a
    // combining accent both become the single code point. Case still counts.
    const QString wanted = configuration->currentProductName->normalized(QString::NormalizationForm_C);
    for (const MarketingProduct& product : catalogue->products) {
        if (product.name.normalized(QString::NormalizationForm_C) == wanted)
            return &product;
    }
    return nullptr;
}

std::optional<QUrl> MarketingManager::companyLink(std::optional<QUrl> MarketingCompany::*link)
{
    // The member pointer picks the link, so a missing catalogue and a null link both come out as
    // none for the callers.
    const MarketingCompany* company = marketingCompany();
    return company ? company->*link : std::nullopt;
}

bool MarketingManager::hasAboutAppControl()
{
    return interfaceController().hasAboutAppControl();
}

bool MarketingManager::hasCompanyCurrentStore()
{
    // The store is the company's products page, not one of its app store links; only its presence
    // is tested, not whether it can be opened.
    return companyLink(&MarketingCompany::productsPageURL).has_value();
}

bool MarketingManager::hasCompanyWebsite()
{
    return companyLink(&MarketingCompany::websiteURL).has_value();
}

bool MarketingManager::hasProductCurrentStore()
{
    const MarketingProduct* product = marketingProduct();
    return product && product->websitePageURL;
}

bool MarketingManager::hasLegalPage()
{
    return companyLink(&MarketingCompany::legalPageURL).has_value();
}

bool MarketingManager::showAboutAppControl()
{
    return interfaceController().showAboutAppControl();
}

bool MarketingManager::openCompanyWebsite()
{
    return openOptionalURL(companyLink(&MarketingCompany::websiteURL));
}

bool MarketingManager::openCompanyCurrentStore()
{
    return openOptionalURL(companyLink(&MarketingCompany::productsPageURL));
}

bool MarketingManager::openProductCurrentStore()
{
    const MarketingProduct* product = marketingProduct();
    // A missing product is handed on as no link, just like a product without a page.
    return openOptionalURL(product ? product->websitePageURL : std::nullopt);
}

bool MarketingManager::openLegalPage()
{
    return openOptionalURL(companyLink(&MarketingCompany::legalPageURL));
}

} // namespace quillory
