#pragma once

#include "Vellora/model/ColorAdjustment.h"
#include "Vellora/model/DocumentContentSection.h"
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"

#include "Corvane/controls/ProcessingDocument.h"
#include "Corvane/foundation/coding/Json.h"
#include "Platform/appkit/Document.h"
#include "Platform/appkit/DocumentController.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Quillory/release/QYErrorCatcher.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vellora {

class ContentExporter;
class DocumentWindowController;
class FrameImporter;
class FramePlayer;
class FramePlayerQueue;
class LuminanceReader;
class Timelapse;
class TimelapseFrame;
class VideoPreviewer;

// One time-lapse edited in one window. It owns the time-lapse, an identifier
// that names it in desktop notifications, and the services that work on the
// time-lapse, each made the first time it is asked for. It has no file of its
// own: its frames come from folders through its importer. Main thread only.
class Document : public platform::Document, public corvane::ProcessingDocument {
    Q_OBJECT

public:
    // The keys of a window's saved state.
    static constexpr const char* framesKey = "Frames";
    static constexpr const char* sectionKey = "Section";
    static constexpr const char* editionKey = "Edition";
    static constexpr const char* exportKey = "Export";
    // The window's place and size: [[x, y], [width, height]].
    static constexpr const char* windowFrameKey = "WindowFrame";
    // The folders and files the window was made from, when a launch or a file
    // manager asked for them: a list of file URLs.
    static constexpr const char* openedKey = "Opened";
    // More saved frames than this is no state this application wrote.
    static constexpr std::size_t maximumRestoredFrameCount = 1'000'000;

    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    Timelapse& timelapse() const { return *privateTimelapse; }
    const std::shared_ptr<Timelapse>& sharedTimelapse() const { return privateTimelapse; }
    const QString& identifier() const { return privateIdentifier; }

    FrameImporter& frameImporter() const;
    // The player over its own queue, which asks for 1080-point frames without rendering steps at first.
    FramePlayer& framePlayer() const;
    FramePlayerQueue& framePlayerQueue() const;
    LuminanceReader& luminanceReader() const;
    VideoPreviewer& videoPreviewer() const;
    ContentExporter& contentExporter() const;

    // Makes the document's window controller; once.
    void makeWindowControllers() override;
    bool hasWindowController() const { return windowController != nullptr; }
    // The window controller; the program stops when it has not been made.
    DocumentWindowController& documentWindowController() const;

    // The section the window last asked for; writing it does not change the shown section.
    DocumentContentSection section() const;
    void setSection(DocumentContentSection section);

    // While the shown section loads or processes (a playing player counts).
    bool isProcessing() const override;

    const QString& displayName() const { return privateDisplayName; }
    void setDisplayName(const QString& name);

    // Imports the frames at `url`; what holds no images adds nothing.
    void readFromURL(const QUrl& url);

    // A document has no file of its own, so it never saves in place, and
    // reading or writing document data always fails, with the system's status
    // for an operation it does not do (-4) and no user information.
    using Error = quillory::QYErrorCatcher::CaughtError;
    static constexpr const char* osStatusErrorDomain = "NSOSStatusErrorDomain";
    static constexpr int unimplementedStatus = -4;
    static bool autosavesInPlace() { return false; }
    // False, the error in `error` when one is given.
    bool readFromData(const QByteArray& data, const QString& typeName, std::optional<Error>* error = nullptr);
    // None, the error in `error` when one is given.
    std::optional<QByteArray> dataOfType(const QString& typeName, std::optional<Error>* error = nullptr) const;
    // Imports folders (or frame files) chosen by the user, however chosen: an
    // export without a name first takes the title of the first folder (of
    // the folder holding it, for a file), so the movie is named after them.
    void importChosenFrames(const QList<QUrl>& urls);

    // The window's state to save: every frame's file URL, the section, the
    // edit and export settings, the window's place and size. What it holds
    // is taken at once; the function given turns it into JSON on any thread,
    // which for a window of many frames is most of the work.
    std::function<corvane::Json()> restorableState() const;
    // The same, made at once.
    corvane::Json encodeRestorableState() const { return restorableState()(); }
    // Brings saved state back. Each value that is missing or does not decode
    // is left out on its own; unreadable and non-file frames are dropped; the
    // window is placed at once, on a screen that exists. The frames are
    // checked off the main thread and come back as they were listed, without
    // an import's filter or order, after any frames an import brought
    // meanwhile; the check stops when the document goes. The edit and export
    // settings are applied at once, so that what the user does meanwhile is
    // done to them; the keyframes follow once the frames have arrived, each
    // on its own frame, beside those the user set meanwhile. Until then the
    // state to save is the window's, with the saved frames and their
    // keyframes still to come after the frames it holds. Frames that
    // could not be found are told in the window; the saved frame list stays
    // the one to save for as long as the window holds what came back of it,
    // and the saved edit settings are the window's with their keyframes on
    // the saved frames, those of the missing frames kept, so that the frames
    // come back with their keyframes once their disk is back. Nothing of the
    // restoration can be undone: the user's history starts there, and an
    // edit made before the frames were back is one step from the restored
    // settings.
    void restoreState(corvane::Json state);
    // Whether `state` brings a window anything back: a frame, edit or export settings.
    static bool restoresAnything(const corvane::Json& state);
    // No frames and none on the way (neither restoring nor importing), and
    // none kept for a folder that could not be found.
    bool isEmpty() const;
    // The open empty document that came first, or nullptr.
    static Document* firstEmptyDocument(const platform::DocumentController& controller);
    // Brings forward the window made from `urls` (links resolved) when one is
    // open (restored or not) and shows frames of them. Else hands them to the
    // first empty document, else to a new untitled one that the controller
    // opens and shows, which is then the window made from them; brings its
    // window to the front and imports the URLs as chosen frames. Gives the
    // document, or nullptr when none could be found or made.
    static Document* openFrames(platform::DocumentController& controller, const QList<QUrl>& urls);

    // Asks for the state to be saved again; the time-lapse's changes of frames
    // and settings ask for it on their own.
    void invalidateRestorableState();
    // True from restoreState until the restored frames and edit settings are in.
    bool isRestoring() const { return restoredState != nullptr; }

Q_SIGNALS:
    void restorableStateInvalidated();
    // The user is closing the document's window (a quit closes none).
    void windowWillClose();
    void displayNameChanged(const QString& name);
    // The restored frames and edit settings are in.
    void restorationFinished();

private:
    // The saved frame list of a restoration that is still under way or could
    // not find all its frames: the window's frames then, the first of them
    // those that were there before the restored ones, and where the restored
    // ones and their keyframes stand in the saved list.
    struct KeptState {
        // The state restored, with the saved frame list.
        std::shared_ptr<const corvane::Json> saved;
        std::vector<TimelapseFrame> frames;
        // The window's frames before the restored ones (an import's), saved before the saved list.
        std::size_t leadingFrameCount = 0;
        // Where each restored frame stands in the saved list, in increasing order.
        std::vector<ColorAdjustment::Index> savedIndexes;
        // The saved keyframes of the frames that are not back, in their saved places.
        ColorAdjustment awayKeyframes;
    };

    // `savedIndexes` says where each of `frames` stands in the saved list.
    void finishRestoration(std::vector<TimelapseFrame> frames, const std::vector<ColorAdjustment::Index>& savedIndexes,
                           const QList<QUrl>& missing);
    // Whether the window's frames, or the restored ones still to come, hold a
    // frame of the folders or files, named as the importer names them.
    bool showsFramesOf(const QList<QUrl>& urls) const;
    // The window's frames are still those a restoration that missed some brought back.
    bool keepsSavedFrames() const;
    // The window's keyframes in their places in the frame list to save (the
    // leading frames, then the saved list), with those of the frames still away.
    static ColorAdjustment savedKeyframes(const KeptState& kept, const ColorAdjustment& adjustment);
    // While restoring: the window's frames, all before the saved list, none of which is back yet.
    std::shared_ptr<const KeptState> restoringState() const;

    std::shared_ptr<Timelapse> privateTimelapse;
    QString privateIdentifier;
    QString privateDisplayName;
    mutable std::shared_ptr<FrameImporter> importer;
    mutable std::shared_ptr<FramePlayer> player;
    mutable std::shared_ptr<LuminanceReader> reader;
    mutable std::shared_ptr<VideoPreviewer> previewer;
    mutable std::shared_ptr<ContentExporter> exporter;
    std::unique_ptr<DocumentWindowController> windowController;
    // The saved edit settings, their keyframes in their saved places, until the frames are back.
    std::optional<TimelapseEdition> restoredEdition;
    // The settings as restoreState applied them, before the frames and so without keyframes.
    std::optional<TimelapseEdition> appliedEdition;
    std::optional<TimelapseExport> appliedExport;
    // The state being restored, from restoreState until it is all back.
    std::shared_ptr<const corvane::Json> restoredState;
    // Shared with the saves under way, which read it off the main thread.
    std::shared_ptr<const KeptState> keptState;
    // Set as the document goes: the check of the saved frames, which a slow disk may hold, then stops.
    std::shared_ptr<std::atomic_bool> restorationStopped = std::make_shared<std::atomic_bool>(false);
    // The folders and files the window was made from (openFrames), restored with it.
    QList<QUrl> openedURLs;
    std::vector<platform::NotificationCenter::ObserverToken> timelapseTokens;
};

} // namespace vellora
