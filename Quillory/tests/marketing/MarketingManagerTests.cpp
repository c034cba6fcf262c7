/*
 * Drives the marketing manager through a real release controller, with a catalogue, a text table
 * and an acknowledgements page written to a temporary folder. A test writes the files first, then
 * builds a controller that points at the folder, then calls setup with a configuration that names
 * them; the order matters because the first request for the package fixes its result. The checks
 * cover the capability questions and the openers that go with them, the lookup of the current
 * product, texts from the table and the life of the about window. One test uses the standard
 * services and the application's own resources instead.
 */
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/tests/support/OpenedLinks.h"
#include "Quillory/updates/DesktopUpdateManager.h"
#include "testing/TemporaryFolder.h"
#include "testing/WindowGrab.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>

using namespace quillory;

namespace {

// Both products share a name and differ only in their page address, so the address shows which
// entry a lookup picked. The company has a products page but no website, and its legal page is a
// file link, so a test can tell a link that is present from one that may be opened.
const char* const twoProducts = R"({
    "company": {"name": "Orvalent", "website_url": null, "products_page_url": "https://orvalent.example/products/",
        "youtube_page_url": null, "twitter_page_url": null, "legal_page_url": "file:///etc/passwd", "support_page_url": null,
        "support_forum_url": null, "ios_appstore_url": null, "mac_appstore_url": null},
    "products": [
        {"name": "Vellora", "website_page_url": "https://orvalent.example/first/", "ios_free_version_url": null,
         "ios_paid_version_url": null, "mac_free_version_url": null, "mac_paid_version_url": null},
        {"name": "Vellora", "website_page_url": "https://orvalent.example/second/", "ios_free_version_url": null,
         "ios_paid_version_url": null, "mac_free_version_url": null, "mac_paid_version_url": null}
    ]})";

// A controller whose marketing manager reads its resources from a folder.
struct MarketingKit {
    // The makers go in as update, feedback, marketing. The path is captured by value, so the
    // marketing maker does not depend on how long the caller's argument lives.
    explicit MarketingKit(const std::filesystem::path& resources)
        : controller({
              [](ReleaseController& owner) { return std::make_unique<DesktopUpdateManager>(owner); },
              [](ReleaseController& owner) { return std::make_unique<FeedbackReporter>(owner); },
              [resources](ReleaseController& owner) {
                  return std::make_unique<MarketingManager>(
                      owner, platform::Bundle(QStringLiteral("test"), {}, QString::fromStdString(resources.string())));
              },
          })
    {
    }

    MarketingManager& manager() { return controller.marketingManager(); }

    ReleaseController controller;
};

// The file name and the table name are the same text but lead to different files: the package is
// read from Catalogue/Catalogue.json and the texts from Catalogue.json. Without an argument the
// current product stays unset.
ReleaseConfiguration catalogueConfiguration(std::optional<QString> currentProduct = std::nullopt)
{
    ReleaseConfiguration configuration;
    configuration.marketingFilename = QStringLiteral("Catalogue");
    configuration.marketingTableName = QStringLiteral("Catalogue");
    configuration.referencesFilename = QStringLiteral("acknowledgements");
    configuration.currentProductName = std::move(currentProduct);
    return configuration;
}

struct Resources {
    Resources()
    {
        folder.write("Catalogue/Catalogue.json", twoProducts);
        folder.write("Catalogue.json", R"({"VelloraName": "Vellora", "VelloraMotto": "Photos into time."})");
        folder.write("acknowledgements.html", "<p>Thanks</p>");
    }
    // Tests declare this object before the kit that reads from it, so the files exist before the
    // controller asks for them and the folder outlives the controller.
    vellora_testing::TemporaryFolder folder;
};

// An about window stand-in: a labelled window in a pop-up controller.
std::unique_ptr<DesktopPopUpWindowController> aboutWindow(int& made)
{
    // Counting here lets a test tell a newly made window from one that is merely shown again. The
    // counter is the caller's and must outlive the maker that refers to it.
    ++made;
    auto* window = new QLabel(QStringLiteral("About Vellora"));
    window->setObjectName(QStringLiteral("KitAboutStandIn"));
    window->setAlignment(Qt::AlignCenter);
    window->resize(240, 120);
    return std::make_unique<DesktopPopUpWindowController>(window);
}

} // namespace

TEST(MarketingManagerTests, WithoutACatalogueOnlyTheAboutCapabilityRemains)
{
    Resources resources;
    MarketingKit kit(resources.folder.path());
    // A default configuration names no catalogue, so there is no package and the link questions
    // below answer no, although the files are in the folder.
    kit.controller.setup(ReleaseConfiguration());
    MarketingManager& manager = kit.manager();
    EXPECT_FALSE(manager.marketingPackage());
    EXPECT_FALSE(manager.hasCompanyWebsite());
    EXPECT_FALSE(manager.hasCompanyCurrentStore());
    EXPECT_FALSE(manager.hasProductCurrentStore());
    EXPECT_FALSE(manager.hasLegalPage());
    EXPECT_FALSE(manager.openCompanyCurrentStore());
    EXPECT_TRUE(manager.hasAboutAppControl());
    int made = 0;
    // With a maker in place, the refusal below cannot come from the lack of one: showing returns
    // false before the maker is called, and the count stays 0.
    manager.interfaceController().aboutWindowMaker = [&](DesktopMarketingInterfaceController&) { return aboutWindow(made); };
    EXPECT_FALSE(manager.showAboutAppControl());
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(manager.askCanQuitApplication());
}

TEST(MarketingManagerTests, ACatalogueLoadedOnceStaysAsItWasFirstRead)
{
    Resources resources;
    MarketingKit kit(resources.folder.path());
    // Asking this early already counts as the first read. The empty result is kept, so the valid
    // configuration set on the next line comes too late for this manager.
    EXPECT_FALSE(kit.manager().marketingPackage()) << "no configuration yet";
    kit.controller.setup(catalogueConfiguration());
    EXPECT_FALSE(kit.manager().marketingPackage()) << "a failed load is final";

    // A second kit over the same folder does load the package, which shows that the files were
    // good and that only the early question kept the first kit empty.
    MarketingKit configured(resources.folder.path());
    configured.controller.setup(catalogueConfiguration());
    ASSERT_TRUE(configured.manager().marketingPackage());
    // The file now holds no products, yet the manager still reports two, because it answers from
    // what it read the first time.
    resources.folder.write("Catalogue/Catalogue.json", "{}");
    EXPECT_EQ(configured.manager().marketingPackage()->products.size(), 2u);
    EXPECT_EQ(configured.manager().marketingReferences(), QStringLiteral("<p>Thanks</p>"));
}

TEST(MarketingManagerTests, CapabilitiesAndOpenersLookAtTheSameLinks)
{
    Resources resources;
    MarketingKit kit(resources.folder.path());
    kit.controller.setup(catalogueConfiguration());
    MarketingManager& manager = kit.manager();
    // This records the links handed to the desktop, so it has to exist before the first opener is
    // called.
    quillory_testing::OpenedLinks desktop;

    // Both company app store links are null, yet the answer is yes: the products page counts as
    // the store, and it is the address recorded at the end.
    EXPECT_TRUE(manager.hasCompanyCurrentStore());
    EXPECT_FALSE(manager.hasCompanyWebsite());
    EXPECT_FALSE(manager.openCompanyWebsite());
    EXPECT_TRUE(manager.openCompanyCurrentStore());
    // The capability question only looks for a link, while the opener also judges its scheme. The
    // same file link therefore gives true here and false on opening.
    EXPECT_TRUE(manager.hasLegalPage());
    EXPECT_FALSE(manager.openLegalPage()) << "a file link is never opened";
    EXPECT_FALSE(manager.hasProductCurrentStore()) << "no current product";
    EXPECT_FALSE(manager.openProductCurrentStore());
    // Four openers were called and one link got through. Comparing the whole list would also catch
    // a link opened by mistake.
    EXPECT_EQ(desktop.links, std::vector<QUrl>{QUrl(QStringLiteral("https://orvalent.example/products/"))});
}

TEST(MarketingManagerTests, CurrentProductIsTheFirstWithExactlyThatName)
{
    Resources resources;
    // Names match by exact case, so "vellora" finds nothing although "Vellora" is there twice. A
    // new kit for each name keeps anything read under one name out of the next pass.
    for (const auto& [name, found] : {std::pair{QStringLiteral("Vellora"), true}, {QStringLiteral("vellora"), false}, {QStringLiteral("Other"), false}}) {
        MarketingKit kit(resources.folder.path());
        kit.controller.setup(catalogueConfiguration(name));
        const MarketingProduct* product = kit.manager().marketingProduct();
        EXPECT_EQ(product != nullptr, found) << name.toStdString();
        // The product's store links are all null, so a yes for "Vellora" rests on its website
        // page, just as the company's store rests on its products page.
        EXPECT_EQ(kit.manager().hasProductCurrentStore(), found);
        if (product) {
            EXPECT_EQ(product->websitePageURL, QUrl(QStringLiteral("https://orvalent.example/first/")));
        }
    }
}

TEST(MarketingManagerTests, NamesAndMottosComeFromTheCatalogueTable)
{
    Resources resources;
    MarketingKit kit(resources.folder.path());
    kit.controller.setup(catalogueConfiguration());
    EXPECT_EQ(kit.manager().marketingLocalize(QStringLiteral("VelloraMotto")), QStringLiteral("Photos into time."));
    // A key the table lacks comes back unchanged, so a caller gets the key to show and no separate
    // error.
    EXPECT_EQ(kit.manager().marketingLocalize(QStringLiteral("OtherName")), QStringLiteral("OtherName"));
}

TEST(MarketingManagerTests, ShippedResourcesReadAsTheApplicationConfiguresThem)
{
    ReleaseController controller(ReleaseController::ServiceMakers::standard());
    ReleaseConfiguration configuration;
    configuration.marketingFilename = QStringLiteral("Quillory");
    configuration.marketingTableName = QStringLiteral("Quillory");
    configuration.referencesFilename = QStringLiteral("acknowledgements");
    controller.setup(configuration);
    MarketingManager& manager = controller.marketingManager();
    ASSERT_TRUE(manager.marketingPackage());
    // This has to stop the test on failure, because calling front() on an empty vector is
    // undefined.
    ASSERT_FALSE(manager.marketingPackage()->products.empty());
    const MarketingProduct& product = manager.marketingPackage()->products.front();
    // A missing key reads as itself, so a result that differs from the key proves that the table
    // has an entry for it.
    EXPECT_NE(manager.marketingLocalize(product.nameTableString()), product.nameTableString());
    EXPECT_NE(manager.marketingLocalize(product.mottoTableString()), product.mottoTableString());
    EXPECT_TRUE(product.macIcon());
    ASSERT_TRUE(manager.marketingReferences());
    EXPECT_TRUE(manager.marketingReferences()->contains(QLatin1String("<html>")));
}

TEST(MarketingManagerTests, AboutWindowIsShownOnceAndMadeAnewAfterItCloses)
{
    Resources resources;
    MarketingKit kit(resources.folder.path());
    kit.controller.setup(catalogueConfiguration());
    DesktopMarketingInterfaceController& interface = kit.manager().interfaceController();
    int made = 0;
    interface.aboutWindowMaker = [&](DesktopMarketingInterfaceController&) { return aboutWindow(made); };

    EXPECT_TRUE(kit.manager().showAboutAppControl());
    // The second call also reports success but reuses the open window, so the maker has run once.
    EXPECT_TRUE(kit.manager().showAboutAppControl());
    EXPECT_EQ(made, 1);
    DesktopPopUpWindowController* shown = interface.aboutAppWindowController();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->window()->isVisible());
    vellora_testing::saveWindowGrab(shown->window(), QStringLiteral("shown"));
    EXPECT_TRUE(kit.manager().askCanQuitApplication()) << "an open about window does not hold up quitting";

    shown->window()->close();
    // The interface controller lets go of the window as soon as it closes, before any further
    // events are handled.
    EXPECT_EQ(interface.aboutAppWindowController(), nullptr);
    // Objects given to deleteLater wait for an event loop, and this test starts none. Sending the
    // deletions by hand clears the first window away before the second is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(kit.manager().showAboutAppControl());
    EXPECT_EQ(made, 2);
    // Dismissing through the controller must clear the pointer just as closing the window did
    // above.
    interface.aboutAppWindowController()->dismissWindow();
    EXPECT_EQ(interface.aboutAppWindowController(), nullptr);
}
