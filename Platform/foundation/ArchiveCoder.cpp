/*
 * Keeps values in one flat dictionary and wraps a single root value in an envelope that names the
 * archiver. Writing runs from the header's templates through archiveData. Reading runs through
 * rootObject, which checks the envelope, then className, and finally fields, which gives the
 * decoder a coder of its own.
 */
#include "Platform/foundation/ArchiveCoder.h"

#include "Platform/foundation/PropertyListSerialization.h"

namespace platform {

namespace {

const QString archiverKey = QStringLiteral("$archiver");
const QString archiverName = QStringLiteral("VelloraKeyedArchive");
const QString rootKey = QStringLiteral("root");

} // namespace

void ArchiveCoder::encodeObject(const std::optional<PropertyListValue>& object, const std::string& key)
{
    if (object)
        values.insert_or_assign(QString::fromStdString(key), *object);
    else
        values.erase(QString::fromStdString(key));
}

std::optional<PropertyListValue> ArchiveCoder::decodeObject(const std::string& key) const
{
    const auto found = values.find(QString::fromStdString(key));
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

void ArchiveCoder::encodeDouble(double value, const std::string& key)
{
    encodeObject(value, key);
}

double ArchiveCoder::decodeDouble(const std::string& key) const
{
    // A stored 0, a missing key and a value that is no number all give 0; only decodeObject tells
    // a missing key apart.
    const auto object = decodeObject(key);
    return object ? object->numberAsReal().value_or(0) : 0;
}

QString ArchiveCoder::classKey()
{
    return QStringLiteral("$class");
}

QString ArchiveCoder::className(const PropertyListValue& object)
{
    const auto* dictionary = object.dictionary();
    if (!dictionary)
        return {};
    const auto found = dictionary->find(classKey());
    if (found == dictionary->end() || !found->second.string())
        return {};
    return *found->second.string();
}

ArchiveCoder ArchiveCoder::fields(const PropertyListValue& object)
{
    ArchiveCoder coder;
    if (const auto* dictionary = object.dictionary()) {
        coder.values = *dictionary;
        // Without the class name, the decoder meets only the object's own fields. A value that is
        // no dictionary leaves the coder empty.
        coder.values.erase(classKey());
    }
    return coder;
}

QByteArray ArchiveCoder::archiveData(const PropertyListValue& root)
{
    return QByteArray::fromStdString(PropertyListSerialization::dataFromDictionary({{archiverKey, archiverName}, {rootKey, root}}));
}

std::optional<PropertyListValue> ArchiveCoder::rootObject(const QByteArray& data)
{
    const auto archive = PropertyListSerialization::dictionaryFromData(data.toStdString());
    // The default iterator is never compared, because the test for a missing archive below comes
    // first and short-circuits.
    const auto archiver = archive ? archive->find(archiverKey) : PropertyListValue::Dictionary::const_iterator{};
    if (!archive || archiver == archive->end() || archiver->second != PropertyListValue(archiverName))
        throw ArchiveError(formatErrorDescription);
    // A valid envelope without a root gives none instead of throwing.
    const auto root = archive->find(rootKey);
    if (root == archive->end())
        return std::nullopt;
    return root->second;
}

} // namespace platform
