#pragma once

#include "Vellora/model/TimelapseFrame.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>

namespace vellora {

// The four columns of the frames list, in order: the frame's number (1 for
// the first), its file name without the last extension, its creation date
// and its modification date as "yyyy/MM/dd HH:mm:ss.zzz".
struct FramesListColumn {
    // The column's identifier; also the start of its title's key ("<identifier>Title").
    const char* columnIdentifier;
    const char* cellIdentifier;
    // What the cell shows for the frame numbered `number`.
    QVariant (*content)(const TimelapseFrame& frame, int number);

    static const std::array<FramesListColumn, 4>& all();
    QString title() const;
};

} // namespace vellora
