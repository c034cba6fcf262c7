#pragma once

#include "Vellora/app/common/DetachedWork.h"

#include "Platform/foundation/BackgroundWork.h"

#include <QtCore/QCache>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace vellora {

// The thumbnails of the frames grid, shared by every window: at most eight
// are decoded at once, each at 400 pixels on its longer side, upright, from
// a JPEG decoded at a reduced scale where the file allows, off the main
// thread; they become pixmaps on the main thread and are kept in a cache
// bounded by bytes (least recently used go first).
//
// The grid asks for the thumbnails of the items it draws. Waiting requests
// are served newest first and only the newest few are kept, so that items
// scrolled past long ago are not decoded; a request that already runs ends
// and is kept. A file that gives no image is remembered as such and not
// decoded again. When the queue goes it waits for the decodes that run, at
// most `endLimit` (see DetachedWork). Main thread only, but for the decoding.
class FrameThumbnailQueue : public QObject {
    Q_OBJECT

public:
    static constexpr int thumbnailEdge = 400;
    static constexpr int maximumConcurrentDecodes = 8;
    static constexpr qsizetype defaultCacheBytes = 192 * 1024 * 1024;
    // Waiting requests beyond this many (the oldest) are dropped.
    static constexpr std::size_t maximumWaitingRequests = 96;

    enum class State { absent, loading, loaded, failed };

    // A file's upright thumbnail, or why the file gives none.
    struct Decoded {
        std::optional<QImage> image;
        QString failureReason;
    };
    // Makes the thumbnail of a file, off the main thread.
    using Decoder = std::function<Decoded(const QUrl&)>;

    explicit FrameThumbnailQueue(qsizetype cacheBytes = defaultCacheBytes, QObject* parent = nullptr, Decoder decoder = decodeThumbnail,
        std::chrono::milliseconds endLimit = platform::workEndLimit);

    static Decoded decodeThumbnail(const QUrl& url);

    // The application's queue, owned by the application object.
    static FrameThumbnailQueue& shared();

    State state(const QUrl& url) const;
    // The cached thumbnail; none while loading, absent or for a file without an image.
    std::optional<QPixmap> thumbnail(const QUrl& url) const;
    // Why the file gives no thumbnail; empty unless it failed.
    QString failureReason(const QUrl& url) const;
    // Starts loading the thumbnail unless it is cached, waiting or running.
    void request(const QUrl& url);

    qsizetype cachedBytes() const { return cache.totalCost(); }
    qsizetype cacheBytesLimit() const { return cache.maxCost(); }
    int runningCount() const { return static_cast<int>(running.size()); }
    // The most decodes that ran at the same moment since the queue was made.
    int peakConcurrentDecodes() const { return decodeCounts->peak.load(); }
    // Thumbnails made since the queue was made, images and failures.
    int finishedCount() const { return finished; }

Q_SIGNALS:
    // The thumbnail of `url` is cached (or known to be missing).
    void thumbnailChanged(const QUrl& url);

private:
    struct Entry {
        std::optional<QPixmap> pixmap;
        QString failureReason;
    };
    // Counted by the decodes, which may outlive the queue.
    struct DecodeCounts {
        std::atomic<int> running{0};
        std::atomic<int> peak{0};
    };

    void startWaiting();
    static Decoded decode(const Decoder& decoder, const QUrl& url, DecodeCounts& counts);
    void deliver(const QUrl& url, Decoded decoded);

    Decoder decoder;
    QCache<QUrl, Entry> cache;
    std::deque<QUrl> waiting;
    std::set<QUrl> running;
    std::shared_ptr<DecodeCounts> decodeCounts = std::make_shared<DecodeCounts>();
    int finished = 0;
    // Last, so that it waits for the decodes before anything else of the queue goes.
    DetachedWork decodes;
};

} // namespace vellora
