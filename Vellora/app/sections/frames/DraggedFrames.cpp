/*
 * Carries a set of frame positions through a drag as bytes: a count, then each position, all
 * 32-bit. Reading accepts a payload only if its type, length and positions fit the current number
 * of frames, and otherwise yields nothing.
 */
#include "Vellora/app/sections/frames/DraggedFrames.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtCore/QMimeData>
#include <QtCore/QUuid>

#include <vector>

namespace vellora {

// The fresh UUID makes each call's type distinct, so data under another type isn't matched by
// read.
QString DraggedFrames::makeType(const QString& prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray DraggedFrames::encode(const platform::IndexSet& positions)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // Written first because decode checks the length against it: three positions give 4 + 3 × 4 =
    // 16 bytes.
    stream << static_cast<quint32>(positions.count());
    for (int position : positions)
        stream << static_cast<qint32>(position);
    return payload;
}

std::optional<platform::IndexSet> DraggedFrames::decode(const QByteArray& payload, int frameCount)
{
    QDataStream stream(payload);
    quint32 count = 0;
    stream >> count;
    // The count must be what the payload holds, and no more than the frames.
    if (stream.status() != QDataStream::Ok || count > static_cast<quint32>(frameCount)
        || static_cast<qsizetype>(sizeof(quint32) + count * sizeof(qint32)) != payload.size())
        return std::nullopt;
    std::vector<int> positions;
    // The count is at most frameCount by now, which bounds this allocation.
    positions.reserve(count);
    for (quint32 index = 0; index < count; ++index) {
        qint32 position = -1;
        stream >> position;
        if (position < 0 || position >= frameCount)
            return std::nullopt;
        positions.push_back(position);
    }
    platform::IndexSet set(positions.begin(), positions.end());
    // A set drops duplicates, so 2, 2, 5 leaves two of three and is refused.
    if (set.count() != static_cast<int>(positions.size()))
        return std::nullopt;
    return set;
}

std::optional<platform::IndexSet> DraggedFrames::read(const QMimeData* data, const QString& type, int frameCount)
{
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    return decode(data->data(type), frameCount);
}

} // namespace vellora
