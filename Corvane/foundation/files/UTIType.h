#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

namespace corvane {

// One uniform type identifier ("public.jpeg"), answered through
// platform::TypeRegistry. Two values are equal when they name the same type.
class UTIType {
public:
    // Unchecked: any text is accepted.
    explicit UTIType(QString identifier);
    // The preferred type of a file-name extension given without the dot.
    static std::optional<UTIType> fromFileExtension(const QString& extension);
    // A value whose identifier is the four characters of the type code.
    static UTIType fromOSType(std::uint32_t code);

    const QString& identifier() const { return typeIdentifier; }
    // The type code read back from a four-character identifier; 0 for any other.
    std::uint32_t osType() const;
    bool conforms(const UTIType& other) const;
    bool conforms(const QString& identifier) const;
    std::optional<QString> localizedDescription() const;
    std::optional<QVariantMap> declaration() const;

    bool operator==(const UTIType& other) const;

    // The named system types, each read from the type registry's table.

    static const UTIType& item();
    static const UTIType& content();
    static const UTIType& compositeContent();
    static const UTIType& application();
    static const UTIType& message();
    static const UTIType& contact();
    static const UTIType& archive();
    static const UTIType& diskImage();
    static const UTIType& data();
    static const UTIType& directory();
    static const UTIType& resolvable();
    static const UTIType& symLink();
    static const UTIType& mountPoint();
    static const UTIType& aliasFile();
    static const UTIType& aliasRecord();
    static const UTIType& url();
    static const UTIType& fileURL();
    static const UTIType& text();
    static const UTIType& plainText();
    static const UTIType& utf8PlainText();
    static const UTIType& utf16PlainText();
    static const UTIType& rtf();
    static const UTIType& html();
    static const UTIType& xml();
    static const UTIType& sourceCode();
    static const UTIType& cSource();
    static const UTIType& objectiveCSource();
    static const UTIType& cppSource();
    static const UTIType& objCPPSource();
    static const UTIType& cHeader();
    static const UTIType& cppHeader();
    static const UTIType& javaSource();
    static const UTIType& pdf();
    static const UTIType& rtfd();
    static const UTIType& flatRTFD();
    static const UTIType& webArchive();
    static const UTIType& image();
    static const UTIType& jpeg();
    static const UTIType& jpeg2000();
    static const UTIType& tiff();
    static const UTIType& pict();
    static const UTIType& gif();
    static const UTIType& png();
    static const UTIType& quickTimeImage();
    static const UTIType& audiovisualContent();
    static const UTIType& movie();
    static const UTIType& video();
    static const UTIType& audio();
    static const UTIType& qtMovie();
    static const UTIType& mpeg();
    static const UTIType& mpeg4();
    static const UTIType& mP3();
    static const UTIType& mpeg4Audio();
    static const UTIType& folder();
    static const UTIType& volume();
    static const UTIType& package();
    static const UTIType& bundle();
    static const UTIType& framework();
    static const UTIType& applicationBundle();
    static const UTIType& applicationFile();
    static const UTIType& vCard();
    static const UTIType& inkText();

private:
    QString typeIdentifier;
};

} // namespace corvane
