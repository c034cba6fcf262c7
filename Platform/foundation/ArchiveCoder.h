#pragma once

#include "Platform/foundation/ArchiveError.h"
#include "Platform/foundation/PropertyListValue.h"
#include "Platform/foundation/SecureCoding.h"

#include <QtCore/QByteArray>

#include <optional>
#include <string>

namespace platform {

// A keyed archive: values and archived objects by key, turned into data and
// back. Decoding is always secure: an object is rebuilt only as the class the
// reader names, after its stored class name has been checked, so archive data
// from elsewhere never chooses what gets constructed.
class ArchiveCoder {
public:
    ArchiveCoder() = default;

    // None removes whatever the key held.
    void encodeObject(const std::optional<PropertyListValue>& object, const std::string& key);
    std::optional<PropertyListValue> decodeObject(const std::string& key) const;
    void encodeDouble(double value, const std::string& key);
    // 0 when the key holds no number.
    double decodeDouble(const std::string& key) const;

    template <SecurelyCodable T>
    void encodeSecureObject(const T& object, const std::string& key)
    {
        encodeObject(archivedObject(object), key);
    }

    // The object under `key` when it was archived as a T and its fields decode.
    template <SecurelyCodable T>
    std::optional<T> decodeSecureObject(const std::string& key) const
    {
        const auto object = decodeObject(key);
        if (!object || className(*object) != QString::fromUtf8(SecureCoding<T>::className))
            return std::nullopt;
        return SecureCoding<T>::decode(fields(*object));
    }

    template <SecurelyCodable T>
    static QByteArray archivedData(const T& rootObject)
    {
        return archiveData(archivedObject(rootObject));
    }

    // The root object as a T; none when the archive has no root object. Throws
    // ArchiveError when the data is no archive, the root is of another class or
    // its fields do not decode.
    template <SecurelyCodable T>
    static std::optional<T> unarchivedObject(const QByteArray& data)
    {
        const auto root = rootObject(data);
        if (!root)
            return std::nullopt;
        const QString expected = QString::fromUtf8(SecureCoding<T>::className);
        if (className(*root) != expected)
            throw ArchiveError("value for key 'root' was of unexpected class '" + className(*root).toStdString() + "'. Allowed classes are '{"
                + expected.toStdString() + "}'.");
        auto object = SecureCoding<T>::decode(fields(*root));
        if (!object)
            throw ArchiveError(formatErrorDescription);
        return object;
    }

private:
    static constexpr const char* formatErrorDescription = "The data couldn’t be read because it isn’t in the correct format.";

    template <SecurelyCodable T>
    static PropertyListValue archivedObject(const T& object)
    {
        ArchiveCoder coder;
        SecureCoding<T>::encode(object, coder);
        coder.values.insert_or_assign(classKey(), QString::fromUtf8(SecureCoding<T>::className));
        return coder.values;
    }

    static QString classKey();
    // The stored class name of an archived object; empty for other values.
    static QString className(const PropertyListValue& object);
    static ArchiveCoder fields(const PropertyListValue& object);
    static QByteArray archiveData(const PropertyListValue& root);
    static std::optional<PropertyListValue> rootObject(const QByteArray& data);

    PropertyListValue::Dictionary values;
};

} // namespace platform
