#pragma once

#include "Platform/foundation/Bundle.h"
#include "Quillory/marketing/DesktopMarketingInterfaceController.h"
#include "Quillory/marketing/MarketingPackage.h"
#include "Quillory/release/QuietLifeCycleHandler.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

namespace quillory {

class ReleaseController;

// The catalogue service: loads the maker's product catalogue and the
// acknowledgements (HTML) on first use and keeps the outcome, a failure
// included; answers the capability questions about the company and product
// links and opens them (web and mail links only); owns the about window.
class MarketingManager : public QuietLifeCycleHandler {
public:
    // `resources` holds the catalogue ("Catalogue/<name>.json"), its string
    // table and the acknowledgements ("<name>.html").
    explicit MarketingManager(ReleaseController& releaseController, platform::Bundle resources = defaultResources());
    ~MarketingManager() override;

    static platform::Bundle defaultResources();
    // The catalogue lives in this folder of the resources, apart from the
    // string tables, which may share its name.
    static inline const QString catalogueFolder = QStringLiteral("Catalogue");

    ReleaseController& releaseController() const { return owningController; }
    virtual DesktopMarketingInterfaceController& interfaceController();
    virtual const std::optional<MarketingPackage>& marketingPackage();
    // The acknowledgements as HTML.
    virtual const std::optional<QString>& marketingReferences();
    // The key's text in the catalogue string table; the key when missing.
    virtual QString marketingLocalize(const QString& key);
    virtual const MarketingCompany* marketingCompany();
    // The first product named as the configuration's current product.
    virtual const MarketingProduct* marketingProduct();

    virtual bool hasAboutAppControl();
    virtual bool hasCompanyCurrentStore();
    virtual bool hasCompanyWebsite();
    virtual bool hasProductCurrentStore();
    virtual bool hasLegalPage();
    virtual bool showAboutAppControl();
    virtual bool openCompanyWebsite();
    virtual bool openCompanyCurrentStore();
    virtual bool openProductCurrentStore();
    virtual bool openLegalPage();

    bool askCanQuitApplication() override { return interfaceController().askCanQuitApplication(); }

private:
    std::optional<QUrl> companyLink(std::optional<QUrl> MarketingCompany::*link);

    ReleaseController& owningController;
    platform::Bundle resources;
    std::unique_ptr<DesktopMarketingInterfaceController> interface;
    std::optional<std::optional<MarketingPackage>> package;
    std::optional<std::optional<QString>> references;
};

} // namespace quillory
