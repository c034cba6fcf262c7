/*
 * Gives type identifiers their behaviour by passing nearly every question to
 * platform::TypeRegistry. A UTIType holds just the identifier text, so lookups for conformance,
 * description and declaration go to the registry at each call and nothing is cached in the value.
 * The four-character type codes are the exception: they are packed into and out of the identifier
 * here. The named constants at the end are built through declared(), which insists on a registry
 * row, while the public constructor takes any text.
 */
#include "Corvane/foundation/files/UTIType.h"

#include "Platform/foundation/TypeRegistry.h"

#include <QtCore/QStringList>

#include <array>
#include <utility>

namespace corvane {

namespace {

// The registry's own row for a named type: a name the table lacks is a
// programming error, so the accessors can never drift from the table.
UTIType declared(const char16_t* identifier)
{
    const auto declaration = platform::TypeRegistry::declaration(QString::fromUtf16(identifier));
    if (!declaration)
        qFatal("Corvane/UTIType: %s is not in the type registry", QString::fromUtf16(identifier).toUtf8().constData());
    // The value takes the identifier as the registry's row spells it, not as the caller wrote it.
    return UTIType(declaration->identifier);
}

} // namespace

UTIType::UTIType(QString identifier)
    : typeIdentifier(std::move(identifier))
{
}

// An extension for which the registry has no preferred type gives none; no placeholder type is
// made up. The URL helpers utiType() and conforms() rest on this result.
std::optional<UTIType> UTIType::fromFileExtension(const QString& extension)
{
    const auto identifier = platform::TypeRegistry::preferredIdentifierForFilenameExtension(extension);
    if (!identifier)
        return std::nullopt;
    return UTIType(*identifier);
}

UTIType UTIType::fromOSType(std::uint32_t code)
{
    // The highest byte comes first and each cast keeps the low eight bits: 0x54455854 splits into
    // 0x54, 0x45, 0x58, 0x54, which is "TEXT".
    const std::array<char, 4> characters = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                                            static_cast<char>(code >> 8), static_cast<char>(code)};
    // The length is passed because the array has no closing zero and a code may itself contain
    // zero bytes. Latin-1 maps each byte to the character of the same number, so osType() gets the
    // exact code back.
    return UTIType(QString::fromLatin1(characters.data(), characters.size()));
}

// The reverse of fromOSType(). A result of 0 is ambiguous: it stands for an identifier that is no
// type code, and also for four zero characters, which is what fromOSType(0) produces.
std::uint32_t UTIType::osType() const
{
    if (typeIdentifier.size() != 4)
        return 0;
    std::uint32_t code = 0;
    for (const QChar character : typeIdentifier) {
        // A character above 0xFF does not fit in one byte and would spill into the bits of the
        // character before it.
        if (character.unicode() > 0xFF)
            return 0;
        // For "TEXT" the code grows from 0x54 to 0x5445, 0x544558 and finally 0x54455854, so the
        // first character ends in the highest byte.
        code = (code << 8) | character.unicode();
    }
    return code;
}

bool UTIType::conforms(const UTIType& other) const
{
    return conforms(other.typeIdentifier);
}

bool UTIType::conforms(const QString& identifier) const
{
    // The order of the arguments matters: this type comes first and the type it is tested against
    // second. Conformance runs one way, from the narrower type to the broader.
    return platform::TypeRegistry::conforms(typeIdentifier, identifier);
}

// None means that the registry has no row for the identifier, as can happen with a value made from
// free text or from a type code.
std::optional<QString> UTIType::localizedDescription() const
{
    const auto declaration = platform::TypeRegistry::declaration(typeIdentifier);
    if (!declaration)
        return std::nullopt;
    return declaration->description;
}

std::optional<QVariantMap> UTIType::declaration() const
{
    const auto declaration = platform::TypeRegistry::declaration(typeIdentifier);
    if (!declaration)
        return std::nullopt;
    // The keys are those of Apple's property-list form of a type declaration, with the file-name
    // extensions nested one level down under their tag class.
    return QVariantMap{
        {QStringLiteral("UTTypeIdentifier"), declaration->identifier},
        {QStringLiteral("UTTypeConformsTo"), declaration->conformsTo},
        {QStringLiteral("UTTypeDescription"), declaration->description},
        {QStringLiteral("UTTypeTagSpecification"),
         QVariantMap{{QStringLiteral("public.filename-extension"), declaration->filenameExtensions}}},
    };
}

// The registry decides equality, so code that hashes or orders values by identifier() has to
// follow the registry's rule as well.
bool UTIType::operator==(const UTIType& other) const
{
    return platform::TypeRegistry::equal(typeIdentifier, other.typeIdentifier);
}

// Each constant is made once, on its first read, from its row of the type
// registry's table; function-local statics are safe under racing first reads.
const UTIType& UTIType::item()
{
    static const UTIType value = declared(u"public.item");
    return value;
}

const UTIType& UTIType::content()
{
    static const UTIType value = declared(u"public.content");
    return value;
}

const UTIType& UTIType::compositeContent()
{
    static const UTIType value = declared(u"public.composite-content");
    return value;
}

const UTIType& UTIType::application()
{
    static const UTIType value = declared(u"com.apple.application");
    return value;
}

const UTIType& UTIType::message()
{
    static const UTIType value = declared(u"public.message");
    return value;
}

const UTIType& UTIType::contact()
{
    static const UTIType value = declared(u"public.contact");
    return value;
}

const UTIType& UTIType::archive()
{
    static const UTIType value = declared(u"public.archive");
    return value;
}

const UTIType& UTIType::diskImage()
{
    static const UTIType value = declared(u"public.disk-image");
    return value;
}

const UTIType& UTIType::data()
{
    static const UTIType value = declared(u"public.data");
    return value;
}

const UTIType& UTIType::directory()
{
    static const UTIType value = declared(u"public.directory");
    return value;
}

const UTIType& UTIType::resolvable()
{
    static const UTIType value = declared(u"com.apple.resolvable");
    return value;
}

// This names a type only. Whether an item on disk is a symbolic link is answered by
// checkIsAlias(), as the URL form of conforms() looks at nothing but the extension.
const UTIType& UTIType::symLink()
{
    static const UTIType value = declared(u"public.symlink");
    return value;
}

const UTIType& UTIType::mountPoint()
{
    static const UTIType value = declared(u"com.apple.mount-point");
    return value;
}

const UTIType& UTIType::aliasFile()
{
    static const UTIType value = declared(u"com.apple.alias-file");
    return value;
}

const UTIType& UTIType::aliasRecord()
{
    static const UTIType value = declared(u"com.apple.alias-record");
    return value;
}

const UTIType& UTIType::url()
{
    static const UTIType value = declared(u"public.url");
    return value;
}

// The type of data that holds a file's URL, not of the file the URL points to; utiType() gives the
// latter.
const UTIType& UTIType::fileURL()
{
    static const UTIType value = declared(u"public.file-url");
    return value;
}

const UTIType& UTIType::text()
{
    static const UTIType value = declared(u"public.text");
    return value;
}

const UTIType& UTIType::plainText()
{
    static const UTIType value = declared(u"public.plain-text");
    return value;
}

const UTIType& UTIType::utf8PlainText()
{
    static const UTIType value = declared(u"public.utf8-plain-text");
    return value;
}

const UTIType& UTIType::utf16PlainText()
{
    static const UTIType value = declared(u"public.utf16-plain-text");
    return value;
}

const UTIType& UTIType::rtf()
{
    static const UTIType value = declared(u"public.rtf");
    return value;
}

// In Apple's hierarchy HTML, like RTF and XML, is text but not plain text, so a test against
// plainText() does not cover it.
const UTIType& UTIType::html()
{
    static const UTIType value = declared(u"public.html");
    return value;
}

const UTIType& UTIType::xml()
{
    static const UTIType value = declared(u"public.xml");
    return value;
}

const UTIType& UTIType::sourceCode()
{
    static const UTIType value = declared(u"public.source-code");
    return value;
}

const UTIType& UTIType::cSource()
{
    static const UTIType value = declared(u"public.c-source");
    return value;
}

const UTIType& UTIType::objectiveCSource()
{
    static const UTIType value = declared(u"public.objective-c-source");
    return value;
}

// The identifier spells out "c-plus-plus" where the accessor says cpp; the same holds for the
// header and Objective-C++ types.
const UTIType& UTIType::cppSource()
{
    static const UTIType value = declared(u"public.c-plus-plus-source");
    return value;
}

const UTIType& UTIType::objCPPSource()
{
    static const UTIType value = declared(u"public.objective-c-plus-plus-source");
    return value;
}

const UTIType& UTIType::cHeader()
{
    static const UTIType value = declared(u"public.c-header");
    return value;
}

const UTIType& UTIType::cppHeader()
{
    static const UTIType value = declared(u"public.c-plus-plus-header");
    return value;
}

const UTIType& UTIType::javaSource()
{
    static const UTIType value = declared(u"com.sun.java-source");
    return value;
}

const UTIType& UTIType::pdf()
{
    static const UTIType value = declared(u"com.adobe.pdf");
    return value;
}

// RTFD is a directory shown as one document; flatRTFD() is the same content as a single stream of
// bytes.
const UTIType& UTIType::rtfd()
{
    static const UTIType value = declared(u"com.apple.rtfd");
    return value;
}

const UTIType& UTIType::flatRTFD()
{
    static const UTIType value = declared(u"com.apple.flat-rtfd");
    return value;
}

const UTIType& UTIType::webArchive()
{
    static const UTIType value = declared(u"com.apple.webarchive");
    return value;
}

const UTIType& UTIType::image()
{
    static const UTIType value = declared(u"public.image");
    return value;
}

const UTIType& UTIType::jpeg()
{
    static const UTIType value = declared(u"public.jpeg");
    return value;
}

const UTIType& UTIType::jpeg2000()
{
    static const UTIType value = declared(u"public.jpeg-2000");
    return value;
}

const UTIType& UTIType::tiff()
{
    static const UTIType value = declared(u"public.tiff");
    return value;
}

const UTIType& UTIType::pict()
{
    static const UTIType value = declared(u"com.apple.pict");
    return value;
}

const UTIType& UTIType::gif()
{
    static const UTIType value = declared(u"com.compuserve.gif");
    return value;
}

const UTIType& UTIType::png()
{
    static const UTIType value = declared(u"public.png");
    return value;
}

const UTIType& UTIType::quickTimeImage()
{
    static const UTIType value = declared(u"com.apple.quicktime-image");
    return value;
}

const UTIType& UTIType::audiovisualContent()
{
    static const UTIType value = declared(u"public.audiovisual-content");
    return value;
}

const UTIType& UTIType::movie()
{
    static const UTIType value = declared(u"public.movie");
    return value;
}

const UTIType& UTIType::video()
{
    static const UTIType value = declared(u"public.video");
    return value;
}

const UTIType& UTIType::audio()
{
    static const UTIType value = declared(u"public.audio");
    return value;
}

const UTIType& UTIType::qtMovie()
{
    static const UTIType value = declared(u"com.apple.quicktime-movie");
    return value;
}

const UTIType& UTIType::mpeg()
{
    static const UTIType value = declared(u"public.mpeg");
    return value;
}

const UTIType& UTIType::mpeg4()
{
    static const UTIType value = declared(u"public.mpeg-4");
    return value;
}

const UTIType& UTIType::mP3()
{
    static const UTIType value = declared(u"public.mp3");
    return value;
}

const UTIType& UTIType::mpeg4Audio()
{
    static const UTIType value = declared(u"public.mpeg-4-audio");
    return value;
}

// Narrower than directory(): in Apple's hierarchy a package is a directory but not a folder.
const UTIType& UTIType::folder()
{
    static const UTIType value = declared(u"public.folder");
    return value;
}

const UTIType& UTIType::volume()
{
    static const UTIType value = declared(u"public.volume");
    return value;
}

// Package and bundle are separate ideas: a package is a directory presented as one item, a bundle
// is one with a set inner layout. A framework is a bundle without being a package.
const UTIType& UTIType::package()
{
    static const UTIType value = declared(u"com.apple.package");
    return value;
}

const UTIType& UTIType::bundle()
{
    static const UTIType value = declared(u"com.apple.bundle");
    return value;
}

const UTIType& UTIType::framework()
{
    static const UTIType value = declared(u"com.apple.framework");
    return value;
}

const UTIType& UTIType::applicationBundle()
{
    static const UTIType value = declared(u"com.apple.application-bundle");
    return value;
}

// An application held in a single file, beside applicationBundle() for one held in a directory;
// application() covers both.
const UTIType& UTIType::applicationFile()
{
    static const UTIType value = declared(u"com.apple.application-file");
    return value;
}

const UTIType& UTIType::vCard()
{
    static const UTIType value = declared(u"public.vcard");
    return value;
}

// A further constant takes the same three parts: a declaration in the header, an accessor like
// this one, and a row in the registry's table, without which the first read ends the program.
const UTIType& UTIType::inkText()
{
    static const UTIType value = declared(u"com.apple.ink.inktext");
    return value;
}


} // namespace corvane
