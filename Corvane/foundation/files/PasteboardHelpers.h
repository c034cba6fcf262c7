#pragma once

#include <QtCore/QList>
#include <QtCore/QUrl>

class QMimeData;

namespace corvane {

// The file URLs of clipboard or drag data, in order, without its other URLs
// (web links); an empty list when there are none, or when any entry of its URL
// list is no URL at all.
QList<QUrl> fileURLs(const QMimeData* data);
// The same for the system clipboard; read it on the main thread.
QList<QUrl> clipboardFileURLs();

} // namespace corvane
