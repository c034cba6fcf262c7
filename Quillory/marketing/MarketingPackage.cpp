/*
 * Moves the catalogue between JSON bytes or files and the record, reporting failures by exception.
 */
#include "Quillory/marketing/MarketingPackage.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <stdexcept>

namespace quillory {

MarketingPackage MarketingPackage::read(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read the catalogue " + filePath.toStdString() + ": " + file.errorString().toStdString());
    return read(file.readAll());
}

MarketingPackage MarketingPackage::read(const QByteArray& data)
{
    // Errors are left to the caller; MarketingManager::marketingPackage catches standard
    // exceptions and goes on without a catalogue.
    return corvane::JSONDecoder().decode<MarketingPackage>(data);
}

QByteArray MarketingPackage::writeMarketingToData() const
{
    return corvane::JSONEncoder(corvane::JSONEncoder::prettyPrinted).encode(*this);
}

void MarketingPackage::writeMarketing(const QString& filePath) const
{
    // Encoded before the file is opened, so a failure here touches nothing on disk.
    const QByteArray data = writeMarketingToData();
    QSaveFile file(filePath);
    // QSaveFile writes to a temporary file that replaces the target only in commit(). A short
    // write counts as failure, and throwing before the commit discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw std::runtime_error("Cannot write the catalogue " + filePath.toStdString() + ": " + file.errorString().toStdString());
}

} // namespace quillory
