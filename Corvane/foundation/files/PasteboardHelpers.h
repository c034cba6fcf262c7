#pragma once

#include <QtCore/QList>
#include <QtCore/QUrl>

class QMimeData;

namespace corvane {

// The file URLs of clipboard or drag data, in order; an empty list when there
// are none, or when any of its URLs is not a file URL.
QList<QUrl> fileURLs(const QMimeData* data);
// The same for the system clipboard; read it on the main thread.
QList<QUrl> clipboardFileURLs();

} // namespace corvane
