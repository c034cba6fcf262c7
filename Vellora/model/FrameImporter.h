#pragma once

#include "Vellora/model/Timelapse.h"

#include <QtCore/QList>
#include <QtCore/QUrl>

#include <memory>
#include <string>

namespace vellora {

// Turns files and folders into frames of one time-lapse. The folders are
// walked on a background thread (recursively when the preference says so),
// image files are told by their extension alone (no image is read) among the
// regular files that hold something readable, their names filtered as the
// import preferences say, and the frames sorted in
// Finder order are appended to the time-lapse on the main thread as one
// undoable change. Nothing is reported for what cannot be read; it simply
// gives no frame.
//
// "FrameImporterDidChangeStateNotification" is posted on the main thread,
// with the importer as sender, when an import begins and when it ends.
class FrameImporter : public std::enable_shared_from_this<FrameImporter> {
public:
    static std::shared_ptr<FrameImporter> make(std::shared_ptr<Timelapse> timelapse);
    // Whether `url` names a file that can hold a picture: a regular file
    // (links followed) with something in it that can be read. A folder named
    // like an image, a named pipe, a loop of links or an empty file is no
    // frame. The path's own bytes are used and nothing is opened, so nothing
    // can wait. Any thread may ask.
    static bool isPictureFile(const QUrl& url);
    FrameImporter(const FrameImporter&) = delete;
    FrameImporter& operator=(const FrameImporter&) = delete;

    static const std::string& didChangeStateNotification();

    const std::shared_ptr<Timelapse>& timelapse() const { return privateTimelapse; }
    // True while an import has not handed its frames over. Main thread only.
    bool isProcessing() const { return privateTaskCount > 0; }

    // Starts one import and returns at once. The import preferences are read
    // now; imports running together each append their block when they end.
    // Called on the main thread; the importer lives until its imports end.
    void importFrames(const QList<QUrl>& urls);

private:
    explicit FrameImporter(std::shared_ptr<Timelapse> timelapse);

    void beginTask();
    void endTask();
    void handOver(std::vector<TimelapseFrame> frames);

    std::shared_ptr<Timelapse> privateTimelapse;
    int privateTaskCount = 0;
};

} // namespace vellora
