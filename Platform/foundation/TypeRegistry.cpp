/*
 * Answers questions about uniform type identifiers from one fixed table held in memory. Two hash
 * indexes are derived from that table, one from identifier to row and one from file-name extension
 * to identifier; table and indexes are built on first use and stay unchanged afterwards. A lookup
 * folds its argument to lower case and goes to an index, while the conformance test climbs from
 * row to row through the parent names. Because the identifier index holds pointers into the table,
 * the table has to exist first and keep its rows in place, which the nested function-local statics
 * see to.
 */
#include "Platform/foundation/TypeRegistry.h"

#include <QtCore/QHash>

#include <vector>

namespace platform {

namespace {

// The single source both indexes are built from. As a function-local static, the table is built at
// the first call, under the language's guarantee that concurrent first callers wait for one
// initialization. That also makes it usable from the initializers of other statics, whatever order
// those run in.
const std::vector<TypeDeclaration>& declarations()
{
    // Each row gives identifier, parents, description and extensions, in the field order of
    // TypeDeclaration. Write extensions in lower case and without the dot: byExtension() stores
    // them as they stand, but lookups are folded first, so an entry such as "JPG" could not be
    // found. Keep each extension in one row, since a later row would replace an earlier one in the
    // index. Parents are names, not references, so a row may come before its parents; but a parent
    // with no row of its own ends the climb there, and a cycle would make conforms() recurse
    // without end.
    static const std::vector<TypeDeclaration> table = {
        // Physical and functional roots.
        {"public.item", {}, "item", {}},
        {"public.content", {}, "content", {}},
        {"public.composite-content", {"public.content"}, "composite content", {}},
        {"public.data", {"public.item"}, "data", {}},
        {"public.directory", {"public.item"}, "directory", {}},
        {"public.executable", {"public.item"}, "executable", {}},
        {"public.message", {}, "message", {}},
        {"public.contact", {}, "contact", {}},
        {"public.archive", {}, "archive", {}},
        {"public.disk-image", {"public.archive"}, "disk image", {}},
        {"public.zip-archive", {"public.data", "public.archive"}, "ZIP archive", {"zip"}},
        {"com.apple.resolvable", {}, "resolvable", {}},
        {"public.symlink", {"public.item", "com.apple.resolvable"}, "symbolic link", {}},
        {"com.apple.mount-point", {"public.item", "com.apple.resolvable"}, "mount point", {}},
        {"com.apple.alias-file", {"public.data", "com.apple.resolvable"}, "alias", {}},
        {"com.apple.alias-record", {"public.data", "com.apple.resolvable"}, "alias record", {}},
        {"public.url", {"public.data"}, "URL", {}},
        {"public.file-url", {"public.url"}, "file URL", {}},
        // Folders and packages.
        {"public.folder", {"public.directory"}, "folder", {}},
        {"public.volume", {"public.folder"}, "volume", {}},
        {"com.apple.package", {"public.directory"}, "package", {}},
        {"com.apple.bundle", {"public.directory"}, "bundle", {"bundle"}},
        {"com.apple.framework", {"com.apple.bundle"}, "framework", {"framework"}},
        {"com.apple.application", {"public.executable"}, "application", {}},
        {"com.apple.application-bundle", {"com.apple.application", "com.apple.bundle", "com.apple.package"}, "application", {"app"}},
        {"com.apple.application-file", {"com.apple.application", "public.data"}, "application", {}},
        // Text and documents.
        {"public.text", {"public.data", "public.content"}, "text", {}},
        {"public.plain-text", {"public.text"}, "plain text document", {"txt", "text"}},
        {"public.utf8-plain-text", {"public.plain-text"}, "Unicode text (UTF-8)", {}},
        {"public.utf16-plain-text", {"public.plain-text"}, "Unicode text (UTF-16)", {}},
        {"public.rtf", {"public.text"}, "rich text document", {"rtf"}},
        {"public.html", {"public.text"}, "HTML text", {"html", "htm"}},
        {"public.xml", {"public.text"}, "XML text", {"xml"}},
        {"public.json", {"public.text"}, "JSON document", {"json"}},
        {"public.source-code", {"public.plain-text"}, "source code", {}},
        {"public.c-source", {"public.source-code"}, "C source", {"c"}},
        {"public.objective-c-source", {"public.source-code"}, "Objective-C source", {"m"}},
        {"public.c-plus-plus-source", {"public.source-code"}, "C++ source", {"cpp", "cc", "cxx", "cp", "c++"}},
        {"public.objective-c-plus-plus-source", {"public.source-code"}, "Objective-C++ source", {"mm"}},
        {"public.c-header", {"public.source-code"}, "C header", {"h"}},
        {"public.c-plus-plus-header", {"public.source-code"}, "C++ header", {"hpp", "hh", "hxx", "h++"}},
        {"com.sun.java-source", {"public.source-code"}, "Java source", {"java"}},
        {"com.adobe.pdf", {"public.data", "public.composite-content"}, "PDF document", {"pdf"}},
        {"com.apple.rtfd", {"com.apple.package", "public.composite-content"}, "rich text document with attachments", {"rtfd"}},
        {"com.apple.flat-rtfd", {"public.data", "public.composite-content"}, "rich text document with attachments", {"flat-rtfd"}},
        {"com.apple.webarchive", {"public.data", "public.composite-content"}, "web archive", {"webarchive"}},
        {"public.vcard", {"public.text", "public.contact"}, "vCard", {"vcf", "vcard"}},
        {"com.apple.ink.inktext", {"public.data"}, "ink text", {}},
        // Images.
        {"public.image", {"public.data", "public.content"}, "image", {}},
        {"public.jpeg", {"public.image"}, "JPEG image", {"jpeg", "jpg", "jpe", "jfif"}},
        {"public.jpeg-2000", {"public.image"}, "JPEG 2000 image", {"jp2", "jpf", "jpx", "j2k", "j2c"}},
        {"public.tiff", {"public.image"}, "TIFF image", {"tiff", "tif"}},
        {"com.apple.pict", {"public.image"}, "PICT image", {"pict", "pct", "pic"}},
        {"com.compuserve.gif", {"public.image"}, "GIF image", {"gif"}},
        {"public.png", {"public.image"}, "PNG image", {"png"}},
        {"com.apple.quicktime-image", {"public.image"}, "QuickTime image", {"qtif", "qti"}},
        {"public.heif-standard", {"public.image"}, "HEIF image", {}},
        {"public.heic", {"public.heif-standard"}, "HEIF image", {"heic"}},
        {"public.heif", {"public.heif-standard"}, "HEIF image", {"heif", "hif"}},
        {"org.webmproject.webp", {"public.image"}, "WebP image", {"webp"}},
        {"com.microsoft.bmp", {"public.image"}, "Windows bitmap image", {"bmp"}},
        // Camera raw images, which the importer takes as frames like any image.
        {"public.camera-raw-image", {"public.image"}, "raw image", {}},
        {"com.adobe.raw-image", {"public.camera-raw-image"}, "DNG image", {"dng"}},
        {"com.canon.cr2-raw-image", {"public.camera-raw-image"}, "CR2 raw image", {"cr2"}},
        {"com.canon.cr3-raw-image", {"public.camera-raw-image"}, "CR3 raw image", {"cr3"}},
        {"com.canon.crw-raw-image", {"public.camera-raw-image"}, "CRW raw image", {"crw"}},
        {"com.nikon.raw-image", {"public.camera-raw-image"}, "NEF raw image", {"nef"}},
        {"com.nikon.nrw-raw-image", {"public.camera-raw-image"}, "NRW raw image", {"nrw"}},
        {"com.sony.arw-raw-image", {"public.camera-raw-image"}, "ARW raw image", {"arw"}},
        {"com.sony.raw-image", {"public.camera-raw-image"}, "SRF raw image", {"srf"}},
        {"com.sony.sr2-raw-image", {"public.camera-raw-image"}, "SR2 raw image", {"sr2"}},
        {"com.fuji.raw-image", {"public.camera-raw-image"}, "RAF raw image", {"raf"}},
        {"com.olympus.raw-image", {"public.camera-raw-image"}, "ORF raw image", {"orf"}},
        {"com.panasonic.rw2-raw-image", {"public.camera-raw-image"}, "RW2 raw image", {"rw2"}},
        {"com.panasonic.raw-image", {"public.camera-raw-image"}, "RAW raw image", {"raw"}},
        {"com.pentax.raw-image", {"public.camera-raw-image"}, "PEF raw image", {"pef"}},
        {"com.samsung.raw-image", {"public.camera-raw-image"}, "SRW raw image", {"srw"}},
        {"com.leica.rwl-raw-image", {"public.camera-raw-image"}, "RWL raw image", {"rwl"}},
        {"com.hasselblad.3fr-raw-image", {"public.camera-raw-image"}, "3FR raw image", {"3fr"}},
        {"com.hasselblad.fff-raw-image", {"public.camera-raw-image"}, "FFF raw image", {"fff"}},
        {"com.phaseone.raw-image", {"public.camera-raw-image"}, "IIQ raw image", {"iiq"}},
        {"com.konicaminolta.raw-image", {"public.camera-raw-image"}, "MRW raw image", {"mrw"}},
        {"com.kodak.raw-image", {"public.camera-raw-image"}, "DCR raw image", {"dcr", "kdc"}},
        {"com.epson.raw-image", {"public.camera-raw-image"}, "ERF raw image", {"erf"}},
        {"com.sigma.raw-image", {"public.camera-raw-image"}, "X3F raw image", {"x3f"}},
        {"com.leafamerica.raw-image", {"public.camera-raw-image"}, "MOS raw image", {"mos"}},
        // Audio and video.
        {"public.audiovisual-content", {"public.data", "public.content"}, "audiovisual content", {}},
        {"public.movie", {"public.audiovisual-content"}, "movie", {}},
        {"public.video", {"public.movie"}, "video", {}},
        {"public.audio", {"public.audiovisual-content"}, "audio", {}},
        {"com.apple.quicktime-movie", {"public.movie"}, "QuickTime movie", {"mov", "qt"}},
        {"public.mpeg", {"public.movie"}, "MPEG movie", {"mpg", "mpeg", "m75", "m15"}},
        {"public.mpeg-4", {"public.movie"}, "MPEG-4 movie", {"mp4", "mpeg4"}},
        {"com.apple.m4v-video", {"public.movie"}, "MPEG-4 video", {"m4v"}},
        {"public.mp3", {"public.audio"}, "MP3 audio", {"mp3"}},
        {"public.mpeg-4-audio", {"public.mpeg-4", "public.audio"}, "MPEG-4 audio", {"m4a"}},
    };
    return table;
}

// Maps the lower-cased identifier to its row. The values point into the vector of declarations(),
// which is const and static, so they stay valid after the index is built. Adding rows at run time
// could move the vector's storage and leave these pointers dangling.
const QHash<QString, const TypeDeclaration*>& byIdentifier()
{
    static const QHash<QString, const TypeDeclaration*> index = [] {
        QHash<QString, const TypeDeclaration*> result;
        // The loop variable has to be a reference: the address stored below must be that of the
        // table's row, not of a copy that ends with the iteration.
        for (const TypeDeclaration& declaration : declarations())
            result.insert(declaration.identifier.toLower(), &declaration);
        return result;
    }();
    return index;
}

// Flattens the extension lists, so that every extension of a row leads to the same identifier:
// "jpeg", "jpg", "jpe" and "jfif" all give "public.jpeg". The order within a row plays no part
// here. The value is the identifier as the table spells it, not folded.
const QHash<QString, QString>& byExtension()
{
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> result;
        for (const TypeDeclaration& declaration : declarations())
            for (const QString& extension : declaration.filenameExtensions)
                result.insert(extension, declaration.identifier);
        return result;
    }();
    return index;
}

// Folds the identifier the same way byIdentifier() folds its keys; the two must change together.
// Gives null for an identifier without a row, which the callers test before they use the result.
const TypeDeclaration* find(const QString& identifier)
{
    return byIdentifier().value(identifier.toLower(), nullptr);
}

} // namespace

std::optional<QString> TypeRegistry::preferredIdentifierForFilenameExtension(const QString& extension)
{
    // The extension is expected without its dot: "JPG" folds to "jpg" and finds "public.jpeg",
    // whereas ".jpg" finds nothing.
    const auto found = byExtension().constFind(extension.toLower());
    // Both calls return the same static hash, so the two iterators may be compared.
    if (found == byExtension().cend())
        return std::nullopt;
    return *found;
}

// Compares the names alone, without the table, so two identifiers unknown to the registry can
// still be equal.
bool TypeRegistry::equal(const QString& identifier, const QString& other)
{
    return identifier.compare(other, Qt::CaseInsensitive) == 0;
}

// Searches depth first, upwards from `identifier`. For "public.heic" against "public.data" it
// climbs to "public.heif-standard", then "public.image", whose first parent is "public.data", and
// answers true. The relation has a direction: with the arguments swapped the climb goes from
// "public.data" to "public.item", which has no parents, and answers false.
bool TypeRegistry::conforms(const QString& identifier, const QString& other)
{
    // Comes before the table lookup so that an identifier without a row still conforms to itself,
    // and so that a parent matches by name even if it had no row. It is also where a successful
    // climb ends.
    if (equal(identifier, other))
        return true;
    const TypeDeclaration* declaration = find(identifier);
    if (declaration == nullptr)
        return false;
    // The table is acyclic, so the parent chains end.
    for (const QString& parent : declaration->conformsTo)
        if (conforms(parent, other))
            return true;
    // Reached once every parent has failed. A type with several parents can meet the same ancestor
    // more than once: a failing search from "com.apple.application-bundle" visits "public.item"
    // three times, through application, bundle and package. This costs a little time but does not
    // change the answer.
    return false;
}

// Hands out a copy of the row, so a caller can change what it receives without touching the shared
// table.
std::optional<TypeDeclaration> TypeRegistry::declaration(const QString& identifier)
{
    const TypeDeclaration* declaration = find(identifier);
    if (declaration == nullptr)
        return std::nullopt;
    return *declaration;
}

} // namespace platform
