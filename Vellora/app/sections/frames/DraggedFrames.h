#pragma once

#include "Platform/foundation/IndexSet.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class QMimeData;

namespace vellora {

// The frames a drag carries within one frames display: their positions,
// under a type private to that display. The type ends with an identifier
// drawn at random for each display, so a drag from another window (or from
// the other display kind) never matches, and the drag names nothing of the
// process. A payload is outside input when it is dropped: it is read as a
// bounded list of positions, and refused unless every position is a frame
// now and none repeats.
class DraggedFrames {
public:
    // "<prefix><random identifier>".
    static QString makeType(const QString& prefix);

    static QByteArray encode(const platform::IndexSet& positions);
    // The positions, when the payload is well formed, each below `frameCount`
    // and none repeated; none otherwise.
    static std::optional<platform::IndexSet> decode(const QByteArray& payload, int frameCount);
    // The payload stored under `type`, decoded as above.
    static std::optional<platform::IndexSet> read(const QMimeData* data, const QString& type, int frameCount);
};

} // namespace vellora
