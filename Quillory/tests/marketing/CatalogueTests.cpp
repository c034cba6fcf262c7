/*
 * Checks how MarketingPackage reads a JSON catalogue, writes it back, and derives links, table
 * keys and image names from its company and products. The helpers build valid objects, and a test
 * then changes a single member, so that a refusal has one possible cause. Reading from bytes and
 * reading from a file are both covered. The last test makes a folder refuse new files and must
 * undo that itself, on each way out, as a folder left in that state could not be emptied.
 */
#include "Corvane/foundation/coding/DecodingError.h"
#include "Quillory/marketing/MarketingPackage.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace quillory;

namespace {

QJsonObject companyObject()
{
    return QJsonDocument::fromJson(R"({
        "name": "Orvalent", "website_url": null, "products_page_url": "https://orvalent.example/products/",
        "youtube_page_url": null, "twitter_page_url": null, "legal_page_url": null, "support_page_url": null,
        "support_forum_url": null, "ios_appstore_url": null, "mac_appstore_url": null})")
        .object();
}

QJsonObject productObject(const QString& name)
{
    QJsonObject product = QJsonDocument::fromJson(R"({
        "website_page_url": "https://orvalent.example/p/", "ios_free_version_url": null, "ios_paid_version_url": null,
        "mac_free_version_url": null, "mac_paid_version_url": null})")
                              .object();
    // Added from the argument, as the literal above has no name; without one the object would not
    // be a full product.
    product.insert(QStringLiteral("name"), name);
    return product;
}

QByteArray catalogue(const QJsonObject& company, const QJsonArray& products)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("company"), company}, {QStringLiteral("products"), products}}).toJson();
}

bool reads(const QByteArray& data)
{
    try {
        // The result is thrown away, as only success matters. Just a DecodingError counts as a
        // refusal: another exception would leave this function and fail the test, so text that is
        // not JSON has to end in a DecodingError as well.
        MarketingPackage::read(data);
        return true;
    } catch (const corvane::DecodingError&) {
        return false;
    }
}

// Makes `folder` refuse new files, also to the superuser; false when this
// file system cannot.
bool makeUnwritable(const std::filesystem::path& folder)
{
    // Enough for an ordinary user. The superuser is not held back by permissions, which is why a
    // probe file is tried next.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto probe = folder / "probe";
    if (!std::ofstream(probe))
        return true;
    // Must go before the folder is made immutable, because after that its entries can no longer be
    // removed.
    std::filesystem::remove(probe);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The flags are set as a whole, so they are read first and one is added, which keeps the
    // others. The chain stops at the first step that fails, and the result is then false.
    const bool immutable = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0
        && (flags |= FS_IMMUTABLE_FL, ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0);
    if (descriptor >= 0)
        ::close(descriptor);
    return immutable;
}

void makeWritable(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The flag has to be cleared before the permissions are changed, as an immutable folder
    // refuses that too. Where it is not set, or the file system has no such flags, this step is
    // passed over, so the function also works after a makeUnwritable that failed halfway.
    if (descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
    }
    if (descriptor >= 0)
        ::close(descriptor);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

} // namespace

TEST(CatalogueTests, StrictReadingFailsTheWholeCatalogueOnOneBadMember)
{
    QJsonObject withoutWebsite = productObject(QStringLiteral("Vellora"));
    withoutWebsite.remove(QStringLiteral("website_page_url"));
    QJsonObject emptyLink = productObject(QStringLiteral("Vellora"));
    emptyLink.insert(QStringLiteral("website_page_url"), QString());
    QJsonObject badLink = productObject(QStringLiteral("Vellora"));
    badLink.insert(QStringLiteral("website_page_url"), QStringLiteral("http://exa mple.com/"));
    QJsonObject numberName = productObject(QStringLiteral("Vellora"));
    numberName.insert(QStringLiteral("name"), 7);
    QJsonObject companyWithoutName = companyObject();
    companyWithoutName.remove(QStringLiteral("name"));

    // In the row without website_page_url a good product comes first, so the catalogue must fail
    // as a whole and not just lose its bad entry. An empty list of products is valid; a missing
    // list is not.
    const struct {
        const char* name;
        QByteArray data;
        bool reads;
    } cases[] = {
        {"no products", catalogue(companyObject(), {}), true},
        {"two products", catalogue(companyObject(), {productObject(QStringLiteral("A")), productObject(QStringLiteral("B"))}), true},
        {"missing list", QJsonDocument(QJsonObject{{QStringLiteral("company"), companyObject()}}).toJson(), false},
        {"missing company", QJsonDocument(QJsonObject{{QStringLiteral("products"), QJsonArray()}}).toJson(), false},
        {"missing website_page_url", catalogue(companyObject(), {productObject(QStringLiteral("A")), withoutWebsite}), false},
        {"empty link", catalogue(companyObject(), {emptyLink}), false},
        {"link that is no address", catalogue(companyObject(), {badLink}), false},
        {"name of the wrong type", catalogue(companyObject(), {numberName}), false},
        {"company without name", catalogue(companyWithoutName, {}), false},
        {"not JSON", "{ company", false},
        {"not an object", "[]", false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(reads(entry.data), entry.reads) << entry.name;
}

TEST(CatalogueTests, NullMeansNoLinkAndUnknownKeysAreIgnored)
{
    QJsonObject product = productObject(QStringLiteral("Vellora"));
    // An explicit null is accepted where a missing key or an empty text is refused.
    product.insert(QStringLiteral("website_page_url"), QJsonValue::Null);
    product.insert(QStringLiteral("rating"), 5);
    const MarketingPackage package = MarketingPackage::read(catalogue(companyObject(), {product}));
    ASSERT_EQ(package.products.size(), 1u);
    EXPECT_FALSE(package.products[0].websitePageURL);
    // The helper leaves the four store links null, and the website is null here too, so there is
    // nothing left to lead to.
    EXPECT_FALSE(package.products[0].storeURL());
    EXPECT_FALSE(package.writeMarketingToData().contains("rating"));
    // The key is written even without a link. Leaving it out would produce a catalogue that the
    // strict reader refuses.
    EXPECT_TRUE(package.writeMarketingToData().contains("\"website_page_url\": null"));
}

TEST(CatalogueTests, NamesDeriveTheirTableKeysAndImages)
{
    MarketingProduct product;
    product.name = QStringLiteral("Foo");
    EXPECT_EQ(product.nameTableString(), QStringLiteral("FooName"));
    EXPECT_EQ(product.mottoTableString(), QStringLiteral("FooMotto"));
    EXPECT_EQ(product.macIconName(), QStringLiteral("Foo-macOS"));
    EXPECT_EQ(product.iOSIconName(), QStringLiteral("Foo-iOS"));
    EXPECT_FALSE(product.macIcon()) << "no such image";
    EXPECT_FALSE(product.isHidden());
    // The lookup by name has already come back empty at this point, and the image set here must
    // win over that result.
    product.setMacIcon(QImage(4, 4, QImage::Format_ARGB32));
    EXPECT_TRUE(product.macIcon()) << "a setter replaces the kept image";

    MarketingProduct shipped;
    shipped.name = QStringLiteral("Vellora");
    // An ASSERT, because the next line reaches into the optional.
    ASSERT_TRUE(shipped.macIcon());
    EXPECT_FALSE(shipped.macIcon()->isNull());
    EXPECT_TRUE(MarketingCompany().icon());
}

TEST(CatalogueTests, StoreLinksFollowTheProductsPage)
{
    MarketingCompany company;
    company.productsPageURL = QUrl(QStringLiteral("https://orvalent.example/products/"));
    EXPECT_EQ(company.storeURL(), company.productsPageURL);
    EXPECT_EQ(company.macStoreURL(), company.productsPageURL);
    EXPECT_EQ(company.iOSStoreURL(), company.productsPageURL);
    company.iOSAppStoreURL = QUrl(QStringLiteral("https://apps.example/orvalent"));
    company.macAppStoreURL = QUrl(QStringLiteral("https://apps.example/mac/orvalent"));
    // Only the iOS link moves to its own store address. The general and the Mac link stay with the
    // products page, although macAppStoreURL is now filled.
    EXPECT_EQ(company.iOSStoreURL(), company.iOSAppStoreURL);
    EXPECT_EQ(company.storeURL(), company.productsPageURL);
    EXPECT_EQ(company.macStoreURL(), company.productsPageURL);
}

TEST(CatalogueTests, WritingAndReadingGivesAnEqualCatalogue)
{
    vellora_testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "catalogue.json").string());
    const MarketingPackage original = MarketingPackage::read(catalogue(companyObject(), {productObject(QStringLiteral("A")), productObject(QStringLiteral("B"))}));

    original.writeMarketing(path);
    EXPECT_EQ(MarketingPackage::read(path), original);

    MarketingPackage changed = original;
    // One product fewer makes the new text shorter than the old, so remains of the old file after
    // its end would keep it from reading back as equal.
    changed.products.pop_back();
    changed.writeMarketing(path);
    EXPECT_EQ(MarketingPackage::read(path), changed) << "an existing file is replaced";

    // The parent folder does not exist. The write must report that and must not create the folder
    // on its own.
    EXPECT_THROW(original.writeMarketing(QString::fromStdString((folder.path() / "missing" / "catalogue.json").string())), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
    EXPECT_THROW(MarketingPackage::read(QString::fromStdString((folder.path() / "absent.json").string())), std::runtime_error);
}

TEST(CatalogueTests, AFailedWriteLeavesTheOldFileIntact)
{
    vellora_testing::TemporaryFolder folder;
    const auto locked = folder.path() / "locked";
    std::filesystem::create_directory(locked);
    const QString path = QString::fromStdString((locked / "catalogue.json").string());
    const MarketingPackage old = MarketingPackage::read(catalogue(companyObject(), {productObject(QStringLiteral("Old"))}));
    // Has to happen while the folder still takes new files.
    old.writeMarketing(path);
    const QByteArray before = old.writeMarketingToData();

    if (!makeUnwritable(locked)) {
        // Needed although the call returned false: by then the permissions have already been taken
        // away.
        makeWritable(locked);
        GTEST_SKIP() << "this file system cannot refuse writes to the superuser";
    }
    const MarketingPackage replacement = MarketingPackage::read(catalogue(companyObject(), {}));
    // A locked folder refuses new files, yet a file already in it could still be overwritten. The
    // exception therefore shows that a write needs a new file beside the old one. It is an EXPECT,
    // so that the folder is unlocked even when the check fails.
    EXPECT_THROW(replacement.writeMarketing(path), std::runtime_error);
    makeWritable(locked);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compared byte for byte with what the old catalogue serialises to, so a file cut short or
    // partly replaced would show.
    EXPECT_EQ(written.readAll(), before);
}
