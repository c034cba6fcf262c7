#pragma once

#include "Vellora/app/common/DetachedWork.h"
#include "Vellora/model/TimelapseFrame.h"

#include "Platform/foundation/BackgroundWork.h"

#include <QtCore/QObject>
#include <QtGui/QImage>

#include <chrono>
#include <functional>
#include <optional>

namespace vellora {

// What the frames section shows of one frame: a 700-pixel upright preview
// and the file's upright pixel size as "W x H" ("-" when it cannot be read).
// The two are read independently: a damaged file may give a size and no picture.
struct FramePreview {
    QUrl url;
    std::optional<QImage> image;
    QString resolution;
};

// Loads frame previews one at a time off the main thread. Only the latest
// request waits: a newer one replaces it, and one already running finishes
// (its result still arrives; the receiver tells whether it still wants it).
// Results arrive on the main thread. When the loader goes it waits for the
// running load, at most `endLimit` (see DetachedWork). Main thread only, but
// for the loading.
class FramePreviewLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int previewEdge = 700;

    // Reads the preview of a file, off the main thread.
    using Reader = std::function<FramePreview(const QUrl&)>;

    explicit FramePreviewLoader(std::function<void(const FramePreview&)> delivered, QObject* parent = nullptr, Reader reader = read,
        std::chrono::milliseconds endLimit = platform::workEndLimit);

    void load(const TimelapseFrame& frame);
    // A load is running or waiting.
    bool isLoading() const { return running || waiting; }

    // Reads a preview where the caller is: how the loader reads unless it is given another reader.
    static FramePreview read(const QUrl& url);

private:
    void startWaiting();
    void finish(const FramePreview& preview);

    std::function<void(const FramePreview&)> delivered;
    Reader reader;
    std::optional<QUrl> waiting;
    bool running = false;
    // Last, so that it waits for the load before anything else of the loader goes.
    DetachedWork loads;
};

} // namespace vellora
