#pragma once

#include "Corvane/foundation/coding/JSONDecodingAttempt.h"
#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Platform/foundation/ArchiveCoder.h"
#include "Platform/foundation/Utf8Text.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <string>

namespace corvane {

// Typed values in a keyed archive coder, and coded values kept there as JSON.
// Reads give none for a missing value or one of another kind; the JSON
// helpers never throw.
class ArchiveCoderHelpers {
public:
    explicit ArchiveCoderHelpers(platform::ArchiveCoder& coder) : archive(&coder) {}

    // Archive data of `object`, decoded later only as its own class.
    template <platform::SecurelyCodable T>
    static QByteArray keyedArchive(const T& object)
    {
        return platform::ArchiveCoder::archivedData(object);
    }

    // The T archived in `data`; none when it holds no object. Throws
    // platform::ArchiveError for data that is no archive or holds another class.
    template <platform::SecurelyCodable T>
    static std::optional<T> keyedUnarchive(const QByteArray& data)
    {
        return platform::ArchiveCoder::unarchivedObject<T>(data);
    }

    void encodeString(const QString& string, const std::string& key) { archive->encodeObject(string, key); }
    std::optional<QString> decodeString(const std::string& key) const;

    void encodeCGFloat(double value, const std::string& key) { archive->encodeDouble(value, key); }
    // 0 when the key is missing.
    double decodeCGFloat(const std::string& key) const { return archive->decodeDouble(key); }

    void encodeNSArray(const platform::PropertyListValue::Array& array, const std::string& key) { archive->encodeObject(array, key); }
    std::optional<platform::PropertyListValue::Array> decodeNSArray(const std::string& key) const;

    // The object under `key` when it was archived as a T.
    template <platform::SecurelyCodable T>
    std::optional<T> decodeCodingObject(const std::string& key) const
    {
        return archive->decodeSecureObject<T>(key);
    }

    // The value's JSON as a data object; when it cannot be encoded, no object
    // is left under the key.
    template <typename T>
    void encodeJSONCodable(const T& value, const std::string& key)
    {
        try {
            archive->encodeObject(JSONEncoder().encode(value), key);
        } catch (const EncodingError&) {
            archive->encodeObject(std::nullopt, key);
        }
    }

    // Decoded from a data object under `key`.
    template <typename T>
    std::optional<T> decodeJSONDecodable(const std::string& key) const
    {
        const auto object = archive->decodeObject(key);
        if (!object || !object->data())
            return std::nullopt;
        return decodeJson<T>(*object->data());
    }

    // The value's JSON as a string object; nothing is written when it cannot be encoded.
    template <typename T>
    void encodeJSONString(const T& value, const std::string& key)
    {
        QByteArray json;
        try {
            json = JSONEncoder().encode(value);
        } catch (const EncodingError&) {
            return;
        }
        if (const auto text = platform::utf8Text(json))
            encodeString(*text, key);
    }

    // Decoded from a string object under `key`.
    template <typename T>
    std::optional<T> decodeJSONString(const std::string& key) const
    {
        const auto text = decodeString(key);
        if (!text)
            return std::nullopt;
        return decodeJson<T>(text->toUtf8());
    }

private:
    template <typename T>
    static std::optional<T> decodeJson(const QByteArray& data)
    {
        return decodeJSONOrNone<T>(data);
    }

    platform::ArchiveCoder* archive;
};

} // namespace corvane
