/*
 * Checks the value type for uniform type identifiers: how conformance climbs from a type to its
 * ancestors, how file extensions and four-character codes become types, and which facts come from
 * the type registry. A lookup that finds nothing gives an empty optional, so tests assert that a
 * value is there before using it. The last test compares the named accessors with the registry's
 * table, which the conformance and extension tests also depend on.
 */
#include "Corvane/foundation/files/UTIType.h"
#include "Platform/foundation/TypeRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using corvane::UTIType;

TEST(UTIType, ConformanceFollowsTheParentChainsOneWay)
{
    // A type conforms to itself, and otherwise only upwards: a JPEG is an image, but an image need
    // not be a JPEG.
    EXPECT_TRUE(UTIType::image().conforms(UTIType::image()));
    EXPECT_TRUE(UTIType::jpeg().conforms(UTIType::image()));
    EXPECT_FALSE(UTIType::image().conforms(UTIType::jpeg()));
    EXPECT_TRUE(UTIType::jpeg().conforms(UTIType::item()));
    EXPECT_TRUE(UTIType::jpeg().conforms(UTIType::content()));
    EXPECT_TRUE(UTIType::mpeg4Audio().conforms(UTIType::audiovisualContent()));
    EXPECT_TRUE(UTIType::applicationBundle().conforms(UTIType::package()));
    EXPECT_FALSE(UTIType::pdf().conforms(UTIType::image()));
    EXPECT_FALSE(UTIType::movie().conforms(UTIType::image()));
    // Identifiers are matched without regard to case, also when given as plain text.
    EXPECT_TRUE(UTIType::png().conforms(QStringLiteral("PUBLIC.IMAGE")));
}

TEST(UTIType, ImageExtensionsIncludingCameraRawAreImagesWhateverTheirCase)
{
    for (const char* extension : {"jpg", "JPEG", "png", "tif", "heic", "webp", "jp2", "cr2", "CR3", "nef", "arw", "dng",
                                  "raf", "orf", "rw2", "pef", "srw"}) {
        const auto type = UTIType::fromFileExtension(QString::fromLatin1(extension));
        // A fatal assertion, because the next line dereferences the type.
        ASSERT_TRUE(type) << extension;
        EXPECT_TRUE(type->conforms(UTIType::image())) << extension;
    }
    // A raw format reaches image as well as the narrower camera-raw type, so callers can ask for
    // either.
    EXPECT_TRUE(UTIType::fromFileExtension(QStringLiteral("nef"))->conforms(QStringLiteral("public.camera-raw-image")));
    for (const char* extension : {"txt", "mov", "pdf", "svg-not-known", ""}) {
        const auto type = UTIType::fromFileExtension(QString::fromLatin1(extension));
        // Two outcomes are accepted: no type at all, as for an unmapped extension, or a type that
        // is not an image, as for pdf. The first operand keeps an empty optional from being
        // dereferenced.
        EXPECT_FALSE(type && type->conforms(UTIType::image())) << extension;
    }
    EXPECT_FALSE(UTIType::fromFileExtension(QStringLiteral("nothing-maps-this")));
}

TEST(UTIType, ValuesFromExtensionsAndIdentifiersCompareAsTheSameType)
{
    EXPECT_EQ(*UTIType::fromFileExtension(QStringLiteral("jpg")), UTIType::jpeg());
    EXPECT_EQ(UTIType(QStringLiteral("public.png")), UTIType(QStringLiteral("public.png")));
    // Equality ignores case as well, so differently spelled identifiers are one type.
    EXPECT_EQ(UTIType(QStringLiteral("Public.PNG")), UTIType::png());
    EXPECT_FALSE(UTIType::png() == UTIType::jpeg());
    EXPECT_EQ(UTIType::jpeg().identifier(), QStringLiteral("public.jpeg"));
    EXPECT_EQ(UTIType::qtMovie(), *UTIType::fromFileExtension(QStringLiteral("mov")));
}

TEST(UTIType, TypeCodeRoundTripsThroughItsFourCharacterText)
{
    // Each byte must become exactly one character, highest byte first: 4A 50 45 47 gives J, P, E,
    // G. The last code has a zero byte and bytes above 7F, so the text must neither end at a zero
    // nor grow through a multi-byte encoding.
    for (const std::uint32_t code : {0x4A504547u /* JPEG */, 0x3F3F3F3Fu, 0u, 0xFF00A5FEu}) {
        const UTIType type = UTIType::fromOSType(code);
        EXPECT_EQ(type.identifier().size(), 4);
        EXPECT_EQ(type.osType(), code);
    }
    EXPECT_EQ(UTIType::fromOSType(0x4A504547u).identifier(), QStringLiteral("JPEG"));
    // An identifier such as public.jpeg, with eleven characters instead of four, gives 0. As 0 is
    // also a code that round-trips above, the result alone does not tell the two cases apart.
    EXPECT_EQ(UTIType::jpeg().osType(), 0u);
}

TEST(UTIType, DescriptionAndDeclarationComeFromTheRegistryOnly)
{
    EXPECT_EQ(UTIType::png().localizedDescription(), QStringLiteral("PNG image"));
    const auto declaration = UTIType::tiff().declaration();
    ASSERT_TRUE(declaration);
    EXPECT_EQ(declaration->value(QStringLiteral("UTTypeConformsTo")).toStringList(), QStringList{QStringLiteral("public.image")});
    // The extensions sit one map deeper, under the tag specification. The lists are compared in
    // order, so tiff has to stay ahead of tif.
    EXPECT_EQ(declaration->value(QStringLiteral("UTTypeTagSpecification"))
                  .toMap()
                  .value(QStringLiteral("public.filename-extension"))
                  .toStringList(),
              (QStringList{QStringLiteral("tiff"), QStringLiteral("tif")}));
    // An identifier without a registry row is still a usable value, but it has no ancestors: it
    // conforms to itself and not even to item.
    const UTIType unknown(QStringLiteral("org.example.unknown"));
    EXPECT_FALSE(unknown.localizedDescription());
    EXPECT_FALSE(unknown.declaration());
    EXPECT_TRUE(unknown.conforms(unknown));
    EXPECT_FALSE(unknown.conforms(UTIType::item()));
}

TEST(UTIType, EveryNamedTypeIsARowOfTheRegistrysTable)
{
    // The list is kept by hand, so a new accessor is covered only once it is added here. Pointers
    // to the accessors are stored, and each one is called in the loop below.
    const std::vector<const UTIType& (*)()> named = {
        &UTIType::item,
        &UTIType::content,
        &UTIType::compositeContent,
        &UTIType::application,
        &UTIType::message,
        &UTIType::contact,
        &UTIType::archive,
        &UTIType::diskImage,
        &UTIType::data,
        &UTIType::directory,
        &UTIType::resolvable,
        &UTIType::symLink,
        &UTIType::mountPoint,
        &UTIType::aliasFile,
        &UTIType::aliasRecord,
        &UTIType::url,
        &UTIType::fileURL,
        &UTIType::text,
        &UTIType::plainText,
        &UTIType::utf8PlainText,
        &UTIType::utf16PlainText,
        &UTIType::rtf,
        &UTIType::html,
        &UTIType::xml,
        &UTIType::sourceCode,
        &UTIType::cSource,
        &UTIType::objectiveCSource,
        &UTIType::cppSource,
        &UTIType::objCPPSource,
        &UTIType::cHeader,
        &UTIType::cppHeader,
        &UTIType::javaSource,
        &UTIType::pdf,
        &UTIType::rtfd,
        &UTIType::flatRTFD,
        &UTIType::webArchive,
        &UTIType::image,
        &UTIType::jpeg,
        &UTIType::jpeg2000,
        &UTIType::tiff,
        &UTIType::pict,
        &UTIType::gif,
        &UTIType::png,
        &UTIType::quickTimeImage,
        &UTIType::audiovisualContent,
        &UTIType::movie,
        &UTIType::video,
        &UTIType::audio,
        &UTIType::qtMovie,
        &UTIType::mpeg,
        &UTIType::mpeg4,
        &UTIType::mP3,
        &UTIType::mpeg4Audio,
        &UTIType::folder,
        &UTIType::volume,
        &UTIType::package,
        &UTIType::bundle,
        &UTIType::framework,
        &UTIType::applicationBundle,
        &UTIType::applicationFile,
        &UTIType::vCard,
        &UTIType::inkText,
    };
    std::set<QString> identifiers;
    for (const auto accessor : named) {
        const auto& type = accessor();
        const auto declaration = platform::TypeRegistry::declaration(type.identifier());
        ASSERT_TRUE(declaration.has_value()) << type.identifier().toStdString();
        // QString compares with case, so this also catches an accessor whose spelling differs from
        // its row only in capitals.
        EXPECT_EQ(declaration->identifier, type.identifier());
        identifiers.insert(type.identifier());
    }
    // The set drops repeated identifiers, so it ends up smaller than the list if two accessors
    // share one.
    EXPECT_EQ(identifiers.size(), named.size()) << "two accessors name the same type";
}
