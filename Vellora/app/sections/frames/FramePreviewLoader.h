#pragma once

#include "Vellora/model/TimelapseFrame.h"

#include <QtCore/QObject>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>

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
// Results arrive on the main thread. Main thread only, but for the loading.
class FramePreviewLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int previewEdge = 700;

    explicit FramePreviewLoader(std::function<void(const FramePreview&)> delivered, QObject* parent = nullptr);
    ~FramePreviewLoader() override;

    void load(const TimelapseFrame& frame);
    // A load is running or waiting.
    bool isLoading() const { return running || waiting; }

    // Reads a preview where the caller is (the loader's worker does).
    static FramePreview read(const QUrl& url);

private:
    void startWaiting();
    void finish(const FramePreview& preview);

    std::function<void(const FramePreview&)> delivered;
    QThreadPool worker;
    std::optional<QUrl> waiting;
    bool running = false;
};

} // namespace vellora
