#include "Vellora/app/Document.h"

#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/MissingFramesAlert.h"
#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/ContentExporter.h"
#include "Vellora/output/FramePlayer.h"
#include "Vellora/output/LuminanceReader.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Corvane/controls/AlertHelpers.h"
#include "Corvane/foundation/coding/GeometryCoding.h"
#include "Corvane/foundation/coding/JsonCoding.h"
#include "Corvane/foundation/coding/RecordFields.h"
#include "Corvane/foundation/collections/SelectableArrayEdition.h"
#include "Corvane/foundation/files/FileManagerHelpers.h"
#include "Corvane/foundation/files/URLHelpers.h"
#include "Corvane/foundation/text/StringHelpers.h"
#include "Platform/appkit/DocumentController.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtCore/QUuid>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vellora {

namespace {

// What reading or writing document data fails with.
Document::Error unimplementedError()
{
    return {QString::fromLatin1(Document::osStatusErrorDomain), Document::unimplementedStatus, {}};
}

// A value in its coding form; nothing when it cannot be encoded.
template <typename T>
std::optional<corvane::Json> encodedValue(const T& value)
{
    try {
        return corvane::JsonCoding<T>::encode(value, {});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The value under `key`; nothing when it is missing or does not decode.
template <typename T>
std::optional<T> decodedValue(const corvane::Json& state, const char* key)
{
    const auto found = state.find(key);
    if (found == state.end() || !found->is_object())
        return std::nullopt;
    try {
        return corvane::JsonCoding<T>::decode(*found, {});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

using KeyframeIndex = ColorAdjustment::Index;

// A frame of the saved list, with its place there.
struct ListedFrame {
    KeyframeIndex savedIndex;
    QUrl url;
};

// The saved frame list, only when it is a list of a sane length.
const corvane::Json* savedFrameList(const corvane::Json& state)
{
    const auto found = state.find(Document::framesKey);
    if (found == state.end() || !found->is_array() || found->size() > Document::maximumRestoredFrameCount)
        return nullptr;
    return &*found;
}

// A frame of the saved list: a file URL only.
std::optional<QUrl> decodedFrame(const corvane::Json& entry)
{
    if (!entry.is_string())
        return std::nullopt;
    QUrl url(QString::fromStdString(entry.get<std::string>()), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return url;
}

// The file URLs of a saved frame list, in its order, each with its place there.
std::vector<ListedFrame> decodedFrames(const corvane::Json& list)
{
    std::vector<ListedFrame> frames;
    KeyframeIndex savedIndex = 0;
    for (const auto& entry : list) {
        if (auto url = decodedFrame(entry))
            frames.push_back({savedIndex, std::move(*url)});
        ++savedIndex;
    }
    return frames;
}

// The keyframes at the places `place` gives their indexes; those it gives none are dropped.
template <typename Place>
ColorAdjustment movedKeyframes(const ColorAdjustment& adjustment, const Place& place)
{
    ColorAdjustment moved = adjustment;
    moved.forEachFilter([&](auto& keyframed) {
        for (auto& [index, filter] : std::exchange(keyframed.filters, {})) {
            if (const std::optional<KeyframeIndex> placed = place(index))
                keyframed.filters.insert_or_assign(*placed, std::move(filter));
        }
    });
    return moved;
}

// Where the frame at `savedIndex` of the saved list stands among those that came back.
std::optional<KeyframeIndex> restoredPlace(const std::vector<KeyframeIndex>& savedIndexes, KeyframeIndex savedIndex)
{
    const auto found = std::lower_bound(savedIndexes.begin(), savedIndexes.end(), savedIndex);
    if (found == savedIndexes.end() || *found != savedIndex)
        return std::nullopt;
    return found - savedIndexes.begin();
}

// The file URLs of a saved list of URLs, in its order; other entries are dropped.
QList<QUrl> decodedURLs(const corvane::Json& state, const char* key)
{
    QList<QUrl> urls;
    const auto found = state.find(key);
    if (found == state.end() || !found->is_array())
        return urls;
    for (const auto& entry : *found) {
        if (auto url = decodedFrame(entry))
            urls.append(std::move(*url));
    }
    return urls;
}

// The file-system paths of the URLs.
std::vector<std::string> filePaths(const QList<QUrl>& urls)
{
    std::vector<std::string> paths;
    for (const QUrl& url : urls)
        paths.push_back(platform::filePath(url).native());
    return paths;
}

// Whether the frame file is one of `named` or lies in one of its folders.
bool isFrameOf(const QUrl& frame, const std::vector<std::string>& named)
{
    const std::string path = platform::filePath(frame).native();
    return std::any_of(named.begin(), named.end(), [&](const std::string& folder) {
        if (folder.empty() || !path.starts_with(folder))
            return false;
        return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
    });
}

// Whether any of the frames, or of the saved frame list when there is one, is of `named` (isFrameOf).
bool holdsFramesOf(const std::vector<TimelapseFrame>& frames, const corvane::Json* savedList, const std::vector<std::string>& named)
{
    if (std::any_of(frames.begin(), frames.end(), [&](const TimelapseFrame& frame) { return isFrameOf(frame.url(), named); }))
        return true;
    return savedList && std::any_of(savedList->begin(), savedList->end(), [&](const corvane::Json& entry) {
        const std::optional<QUrl> url = decodedFrame(entry);
        return url && isFrameOf(*url, named);
    });
}

// A URL as a saved list holds it.
std::string encodedURL(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// The URLs of the first `count` frames as a saved list.
corvane::Json encodedURLs(const std::vector<TimelapseFrame>& frames, std::size_t count)
{
    corvane::Json list = corvane::Json::array();
    for (std::size_t index = 0; index < count; ++index)
        list.push_back(encodedURL(frames[index].url()));
    return list;
}

// `adjustment`'s keyframes with those of `added` beside them; where both have one, `adjustment`'s stays.
ColorAdjustment withKeyframesOf(ColorAdjustment adjustment, ColorAdjustment added)
{
    corvane::recordFields::forEach<ColorAdjustment>([&](const auto& field) { (adjustment.*field.member).filters.merge((added.*field.member).filters); });
    return adjustment;
}

// The saved window frame, when it is a rectangle a window can have.
std::optional<QRect> decodedWindowFrame(const corvane::Json& state)
{
    const auto found = state.find(Document::windowFrameKey);
    if (found == state.end())
        return std::nullopt;
    try {
        const auto frame = corvane::JsonCoding<platform::Rect>::decode(*found, {});
        const auto isSide = [](double side) { return side >= 1 && side <= QWIDGETSIZE_MAX; };
        const auto isPlace = [](double place) { return std::abs(place) <= QWIDGETSIZE_MAX; };
        if (!isPlace(frame.origin.x) || !isPlace(frame.origin.y) || !isSide(frame.size.width) || !isSide(frame.size.height))
            return std::nullopt;
        return QRect(qRound(frame.origin.x), qRound(frame.origin.y), qRound(frame.size.width), qRound(frame.size.height));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

Document::Document(QObject* parent)
    : platform::Document(parent)
    , privateTimelapse(std::make_shared<Timelapse>())
    , privateIdentifier(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    // Everything the saved state holds of the time-lapse: its frames in order, its edit and export settings.
    auto& center = platform::NotificationCenter::defaultCenter();
    timelapseTokens.push_back(center.addObserver(Timelapse::didChangeFramesNotification(), privateTimelapse.get(), [this](const platform::Notification& note) {
        const auto edition = corvane::SelectableArrayEdition::edition(note);
        // The selection is not saved.
        if (!edition || !edition->as<corvane::SelectableArrayEdition::Select>())
            invalidateRestorableState();
    }));
    for (const std::string* name : {&Timelapse::didChangeEditionNotification(), &Timelapse::didChangeExportNotification()})
        timelapseTokens.push_back(center.addObserver(*name, privateTimelapse.get(), [this](const platform::Notification&) { invalidateRestorableState(); }));
}

Document::~Document()
{
    restorationStopped->store(true);
    for (const auto token : timelapseTokens)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    // The window and its sections go before the services they follow.
    windowController.reset();
}

FrameImporter& Document::frameImporter() const
{
    if (!importer)
        importer = FrameImporter::make(privateTimelapse);
    return *importer;
}

FramePlayer& Document::framePlayer() const
{
    if (!player) {
        player = FramePlayer::make(privateTimelapse);
        player->setImageSize(platform::Size{1080, 1080});
        player->setSteps(RenderingSteps::forImageBrowsing());
    }
    return *player;
}

FramePlayerQueue& Document::framePlayerQueue() const
{
    return framePlayer().playerQueue();
}

LuminanceReader& Document::luminanceReader() const
{
    if (!reader)
        reader = LuminanceReader::make(privateTimelapse);
    return *reader;
}

VideoPreviewer& Document::videoPreviewer() const
{
    if (!previewer)
        previewer = VideoPreviewer::make(privateTimelapse);
    return *previewer;
}

ContentExporter& Document::contentExporter() const
{
    if (!exporter)
        exporter = ContentExporter::make(privateTimelapse);
    return *exporter;
}

void Document::makeWindowControllers()
{
    if (windowController)
        return;
    windowController = std::make_unique<DocumentWindowController>(*this);
    // The window's closing closes the document; the controller stays owned here,
    // so that it goes before the services its sections follow.
    addWindowController(windowController.get());
    connect(windowController.get(), &DocumentWindowController::windowWillCloseDocument, this, &Document::windowWillClose);
}

DocumentWindowController& Document::documentWindowController() const
{
    if (!windowController)
        qFatal("Document should have a window controller");
    return *windowController;
}

DocumentContentSection Document::section() const
{
    return documentWindowController().section();
}

void Document::setSection(DocumentContentSection section)
{
    documentWindowController().setSection(section);
}

bool Document::isProcessing() const
{
    if (!windowController)
        return false;
    return windowController->isLoading() || windowController->isProcessing();
}

void Document::setDisplayName(const QString& name)
{
    if (name == privateDisplayName)
        return;
    privateDisplayName = name;
    Q_EMIT displayNameChanged(name);
}

void Document::readFromURL(const QUrl& url)
{
    frameImporter().importFrames({url});
}

bool Document::readFromData(const QByteArray&, const QString&, std::optional<Error>* error)
{
    if (error)
        *error = unimplementedError();
    return false;
}

std::optional<QByteArray> Document::dataOfType(const QString&, std::optional<Error>* error) const
{
    if (error)
        *error = unimplementedError();
    return std::nullopt;
}

void Document::importChosenFrames(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    TimelapseExport named = privateTimelapse->timelapseExport();
    if (!named.filename || corvane::isBlank(*named.filename)) {
        const QUrl& first = urls.first();
        const corvane::ContentExistence existence = corvane::contentExists(first);
        const bool isFile = existence.exist && !existence.isDir;
        named.filename = corvane::lastPathTitle(isFile ? platform::deletingLastPathComponent(first) : first);
        privateTimelapse->setExport(named);
    }
    frameImporter().importFrames(urls);
}

std::function<corvane::Json()> Document::restorableState() const
{
    std::optional<std::string> shownSection;
    std::optional<corvane::Json> windowFrame;
    if (windowController) {
        shownSection = section().rawValue().toStdString();
        const QRect frame = windowController->windowFrame();
        windowFrame = encodedValue(platform::Rect(frame.x(), frame.y(), frame.width(), frame.height()));
    }
    // Until they are all back, the saved frames are still to come after the window's.
    return [frames = privateTimelapse->frames(), edition = privateTimelapse->edition(), timelapseExport = privateTimelapse->timelapseExport(),
               shownSection = std::move(shownSection), windowFrame = std::move(windowFrame), kept = restoredState ? restoringState() : keptState,
               opened = openedURLs]() mutable {
        corvane::Json state = corvane::Json::object();
        // Frames on a disk that is away come back with it, each with its keyframes.
        if (kept && frames == kept->frames) {
            corvane::Json list = encodedURLs(frames, kept->leadingFrameCount);
            const corvane::Json& saved = kept->saved->at(framesKey);
            list.insert(list.end(), saved.begin(), saved.end());
            state[framesKey] = std::move(list);
            edition.colorAdjustment = savedKeyframes(*kept, edition.colorAdjustment);
        } else {
            state[framesKey] = encodedURLs(frames, frames.size());
        }
        // What the window was made from, only while it holds frames of it: else a
        // folder named again finds the window empty, and it imports the folder.
        if (!opened.isEmpty() && holdsFramesOf(frames, kept && frames == kept->frames ? &kept->saved->at(framesKey) : nullptr, filePaths(opened))) {
            corvane::Json list = corvane::Json::array();
            for (const QUrl& url : opened)
                list.push_back(encodedURL(url));
            state[openedKey] = std::move(list);
        }
        if (shownSection)
            state[sectionKey] = std::move(*shownSection);
        if (windowFrame)
            state[windowFrameKey] = std::move(*windowFrame);
        if (auto encoded = encodedValue(edition))
            state[editionKey] = std::move(*encoded);
        if (auto encoded = encodedValue(timelapseExport))
            state[exportKey] = std::move(*encoded);
        return state;
    };
}

bool Document::restoresAnything(const corvane::Json& state)
{
    if (!state.is_object())
        return false;
    const corvane::Json* list = savedFrameList(state);
    const auto isFrame = [](const corvane::Json& entry) { return decodedFrame(entry).has_value(); };
    if (list && std::any_of(list->begin(), list->end(), isFrame))
        return true;
    return decodedValue<TimelapseEdition>(state, editionKey) || decodedValue<TimelapseExport>(state, exportKey);
}

void Document::restoreState(corvane::Json state)
{
    if (!state.is_object())
        return;
    const bool listsFrames = savedFrameList(state) != nullptr;
    restoredEdition = decodedValue<TimelapseEdition>(state, editionKey);
    const auto timelapseExport = decodedValue<TimelapseExport>(state, exportKey);
    const auto sectionValue = state.find(sectionKey);
    const auto section = sectionValue != state.end() && sectionValue->is_string()
        ? DocumentContentSection::fromRawValue(std::string_view(sectionValue->get_ref<const std::string&>()))
        : std::nullopt;

    const auto windowFrame = decodedWindowFrame(state);
    openedURLs = decodedURLs(state, openedKey);

    restoredState = std::make_shared<const corvane::Json>(std::move(state));
    if (windowFrame && windowController)
        windowController->setWindowFrame(*windowFrame);
    platform::UndoManager& undoManager = privateTimelapse->undoManager();
    undoManager.disableUndoRegistration();
    if (timelapseExport)
        privateTimelapse->setExport(*timelapseExport);
    // Its keyframes, trimmed to the frames of now, come with the frames.
    if (restoredEdition)
        privateTimelapse->setEdition(*restoredEdition);
    undoManager.enableUndoRegistration();
    appliedEdition = privateTimelapse->edition();
    appliedExport = privateTimelapse->timelapseExport();
    if (section)
        setSection(*section);
    // Nothing to check: the window is empty at once, so that a folder named at launch lands in it.
    if (!listsFrames || savedFrameList(*restoredState)->empty()) {
        finishRestoration({}, {}, {});
        return;
    }
    // The window's own list, not an import: every saved frame still there
    // comes back in its saved place, duplicates included, whatever the import
    // preferences filter or sort. Which files are still there is a question
    // for the disk, not for the main loop; so is reading the saved URLs. The
    // disk may not answer for long, and the user's next step must not wait for it.
    platform::diskWaitPool().start([document = QPointer<Document>(this), saved = restoredState, stopped = restorationStopped] {
        std::vector<TimelapseFrame> kept;
        std::vector<KeyframeIndex> savedIndexes;
        QList<QUrl> missing;
        for (const ListedFrame& frame : decodedFrames(*savedFrameList(*saved))) {
            // Nobody waits for the answer any more: a quit does not wait for the rest of a slow disk.
            if (stopped->load())
                return;
            if (FrameImporter::isPictureFile(frame.url)) {
                kept.emplace_back(frame.url);
                savedIndexes.push_back(frame.savedIndex);
            } else {
                missing.append(frame.url);
            }
        }
        QMetaObject::invokeMethod(qApp, [document, kept = std::move(kept), savedIndexes = std::move(savedIndexes), missing = std::move(missing)]() mutable {
            if (document)
                document->finishRestoration(std::move(kept), savedIndexes, missing);
        }, Qt::QueuedConnection);
    });
}

void Document::finishRestoration(std::vector<TimelapseFrame> frames, const std::vector<KeyframeIndex>& savedIndexes, const QList<QUrl>& missing)
{
    if (!restoredState)
        return;
    const std::shared_ptr<const corvane::Json> saved = std::exchange(restoredState, nullptr);
    // The restored frames come after those an import brought meanwhile.
    const std::size_t leadingFrameCount = privateTimelapse->frames().size();
    const auto leading = static_cast<KeyframeIndex>(leadingFrameCount);
    // The saved keyframes move from their places in the saved list to those of their frames now.
    const TimelapseEdition applied = *std::exchange(appliedEdition, std::nullopt);
    TimelapseEdition restored = applied;
    if (restoredEdition) {
        restored.colorAdjustment = movedKeyframes(restoredEdition->colorAdjustment, [&](KeyframeIndex savedIndex) {
            const std::optional<KeyframeIndex> place = restoredPlace(savedIndexes, savedIndex);
            return place ? std::optional(leading + *place) : std::nullopt;
        });
    }
    // What the user changed meanwhile stays on top, the keyframes the user
    // set on an import's frames beside the restored ones; as it was changed
    // without the keyframes, its history goes, and it becomes one step back
    // to the restored settings.
    const TimelapseExport restoredExport = *std::exchange(appliedExport, std::nullopt);
    const TimelapseExport userExport = privateTimelapse->timelapseExport();
    TimelapseEdition userEdition = privateTimelapse->edition();
    userEdition.colorAdjustment = withKeyframesOf(userEdition.colorAdjustment, restored.colorAdjustment);
    platform::UndoManager& undoManager = privateTimelapse->undoManager();
    undoManager.removeAllActions();
    undoManager.disableUndoRegistration();
    if (!frames.empty())
        privateTimelapse->appendFrames(std::move(frames));
    privateTimelapse->setEdition(restored);
    privateTimelapse->setExport(restoredExport);
    undoManager.enableUndoRegistration();
    privateTimelapse->setEdition(userEdition);
    privateTimelapse->setExport(userExport);
    if (!missing.isEmpty()) {
        ColorAdjustment awayKeyframes = restoredEdition ? movedKeyframes(restoredEdition->colorAdjustment, [&](KeyframeIndex savedIndex) {
            return restoredPlace(savedIndexes, savedIndex) ? std::nullopt : std::optional(savedIndex);
        }) : ColorAdjustment();
        keptState = std::make_shared<const KeptState>(KeptState{saved, privateTimelapse->frames(), leadingFrameCount, savedIndexes, std::move(awayKeyframes)});
        if (windowController)
            corvane::safeBeginSheetModal(MissingFramesAlert::alert(missing), windowController->window());
    }
    restoredEdition.reset();
    invalidateRestorableState();
    Q_EMIT restorationFinished();
}

bool Document::keepsSavedFrames() const
{
    return keptState && privateTimelapse->frames() == keptState->frames;
}

ColorAdjustment Document::savedKeyframes(const KeptState& kept, const ColorAdjustment& adjustment)
{
    const std::vector<KeyframeIndex>& savedIndexes = kept.savedIndexes;
    const auto leading = static_cast<KeyframeIndex>(kept.leadingFrameCount);
    const ColorAdjustment saved = movedKeyframes(adjustment, [&](KeyframeIndex index) -> std::optional<KeyframeIndex> {
        if (index < leading)
            return index;
        const auto restored = static_cast<std::size_t>(index - leading);
        return restored < savedIndexes.size() ? std::optional(leading + savedIndexes[restored]) : std::nullopt;
    });
    return withKeyframesOf(saved, movedKeyframes(kept.awayKeyframes, [&](KeyframeIndex savedIndex) { return std::optional(leading + savedIndex); }));
}

std::shared_ptr<const Document::KeptState> Document::restoringState() const
{
    const std::vector<TimelapseFrame>& frames = privateTimelapse->frames();
    return std::make_shared<const KeptState>(
        KeptState{restoredState, frames, frames.size(), {}, restoredEdition ? restoredEdition->colorAdjustment : ColorAdjustment()});
}

bool Document::isEmpty() const
{
    return privateTimelapse->frames().empty() && !isRestoring() && !(importer && importer->isProcessing()) && !keepsSavedFrames();
}

Document* Document::firstEmptyDocument(const platform::DocumentController& controller)
{
    for (platform::Document* open : controller.documents()) {
        auto* document = qobject_cast<Document*>(open);
        if (document && !document->isClosed() && document->isEmpty())
            return document;
    }
    return nullptr;
}

Document* Document::openFrames(platform::DocumentController& controller, const QList<QUrl>& urls)
{
    // Folders are named as the importer names their frames, links resolved.
    QList<QUrl> named;
    for (const QUrl& url : urls)
        named.append(platform::resolvingSymlinksInPath(url));
    // Asked again, the window made from them is brought forward rather than
    // opened twice, while it shows frames of them (restored or not).
    for (platform::Document* open : controller.documents()) {
        auto* shown = qobject_cast<Document*>(open);
        if (shown && !shown->isClosed() && !shown->openedURLs.isEmpty() && shown->openedURLs == named && shown->showsFramesOf(named)) {
            shown->showWindows();
            return shown;
        }
    }
    Document* document = firstEmptyDocument(controller);
    if (!document) {
        // Through the controller, so the new document is held, has its window and shows it.
        document = qobject_cast<Document*>(controller.openUntitledDocumentAndDisplay());
        if (!document)
            return nullptr;
    }
    document->openedURLs = named;
    document->showWindows();
    document->importChosenFrames(urls);
    return document;
}

bool Document::showsFramesOf(const QList<QUrl>& urls) const
{
    return holdsFramesOf(privateTimelapse->frames(), restoredState ? savedFrameList(*restoredState) : nullptr, filePaths(urls));
}

void Document::invalidateRestorableState()
{
    Q_EMIT restorableStateInvalidated();
}

} // namespace vellora
