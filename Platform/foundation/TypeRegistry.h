#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace platform {

// What the registry knows about one type identifier.
struct TypeDeclaration {
    QString identifier;
    QStringList conformsTo;
    QString description;
    // Lower case, the preferred one first.
    QStringList filenameExtensions;
};

// The platform's type registry, from a table of our own: the standard type
// identifiers, their conformance parents and file-name extensions. It never
// consults the host's MIME database, so every machine judges files alike.
// Identifiers and extensions compare case-insensitively.
class TypeRegistry {
public:
    // None for an extension the table does not know (also the empty one).
    static std::optional<QString> preferredIdentifierForFilenameExtension(const QString& extension);
    // True when both name the same type or `identifier` reaches `other` through
    // its conformance parents. Unknown identifiers conform only to themselves.
    static bool conforms(const QString& identifier, const QString& other);
    static bool equal(const QString& identifier, const QString& other);
    static std::optional<TypeDeclaration> declaration(const QString& identifier);
};

} // namespace platform
