#include "Vellora/model/FrameImporter.h"

#include "Vellora/model/FilenameFilterMethod.h"
#include "Vellora/model/SettingsKeys.h"

#include "Corvane/foundation/collections/ParallelMap.h"
#include "Corvane/foundation/dispatch/Dispatch.h"
#include "Corvane/foundation/files/FileSearch.h"
#include "Corvane/foundation/files/FinderOrder.h"
#include "Corvane/foundation/files/URLHelpers.h"
#include "Corvane/foundation/text/RegularExpression.h"
#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThreadPool>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

namespace vellora {

namespace {

// The file-name test of one import, as the preferences were when it began.
// A regular expression is compiled once for the whole scan, so a pattern that
// does not compile is reported once, not once per file; so are the names on
// which its matches ran out of work, once the scan is done.
class NameFilter {
public:
    NameFilter(FilenameFilterMethod filterMethod, QString filterPattern) : method(filterMethod), pattern(std::move(filterPattern))
    {
        if (method == FilenameFilterMethod::matchRegex)
            expression.emplace(pattern);
    }

    // `name` is the whole last path component, extension included; every
    // comparison is case-sensitive and takes the pattern as typed.
    bool keeps(const QString& name)
    {
        switch (method) {
        case FilenameFilterMethod::noFiltering:
            return true;
        case FilenameFilterMethod::matchPrefix:
            return name.startsWith(pattern);
        case FilenameFilterMethod::matchSuffix:
            return name.endsWith(pattern);
        case FilenameFilterMethod::matchRegex: {
            // A search, not anchored; a pattern that does not compile, or a
            // match that runs out of work, matches nothing.
            const auto found = expression->findsWithinWorkLimit(name);
            if (!found)
                ++stoppedMatches;
            return found.value_or(false);
        }
        }
        return false;
    }

    void reportStoppedMatches() const
    {
        if (stoppedMatches == 0)
            return;
        platform::reportDiagnostic(platform::DiagnosticStream::standardError,
            "regex match stopped on " + std::to_string(stoppedMatches) + (stoppedMatches == 1 ? " file" : " files")
                + " for the pattern \"" + pattern.toStdString() + "\"; taken as no match");
    }

private:
    FilenameFilterMethod method;
    QString pattern;
    std::optional<corvane::RegularExpression> expression;
    std::size_t stoppedMatches = 0;
};

std::vector<TimelapseFrame> scan(const QList<QUrl>& urls, bool recursive, FilenameFilterMethod method, const QString& pattern)
{
    NameFilter filter(method, pattern);
    std::vector<QUrl> kept;
    for (const QUrl& url : corvane::searchFiles(urls, recursive)) {
        if (corvane::conforms(url, corvane::UTIType::image()) && filter.keeps(platform::lastPathComponent(url)))
            kept.push_back(url);
    }
    filter.reportStoppedMatches();
    auto frames = corvane::parallelCompactMap(kept, [](const QUrl& url) {
        return FrameImporter::isPictureFile(url) ? std::optional(TimelapseFrame(url)) : std::nullopt;
    });
    corvane::finderSort(frames, [](const TimelapseFrame& frame) { return frame.filename(); });
    return frames;
}

} // namespace

bool FrameImporter::isPictureFile(const QUrl& url)
{
    const auto path = platform::filePath(url);
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 && ::access(path.c_str(), R_OK) == 0;
}

std::shared_ptr<FrameImporter> FrameImporter::make(std::shared_ptr<Timelapse> timelapse)
{
    return std::shared_ptr<FrameImporter>(new FrameImporter(std::move(timelapse)));
}

FrameImporter::FrameImporter(std::shared_ptr<Timelapse> timelapse) : privateTimelapse(std::move(timelapse)) {}

const std::string& FrameImporter::didChangeStateNotification()
{
    static const std::string name = "FrameImporterDidChangeStateNotification";
    return name;
}

void FrameImporter::importFrames(const QList<QUrl>& urls)
{
    const auto preferences = SettingsKeys::standardDefaults();
    const bool recursive = preferences[SettingsKeys::prefersUseRecursiveImports()];
    const FilenameFilterMethod method = preferences[SettingsKeys::preferredImportMatchingMethod()];
    const QString pattern = preferences[SettingsKeys::preferredImportMatchingPattern()];
    corvane::safeSyncInMain([this] { beginTask(); });
    platform::workPool().start(
        [importer = shared_from_this(), urls, recursive, method, pattern] {
            std::vector<TimelapseFrame> frames;
            try {
                frames = scan(urls, recursive, method, pattern);
            } catch (...) {
                // Whatever went wrong, the task must end so the window stops waiting.
                frames.clear();
            }
            platform::MainThread::async([importer, frames = std::move(frames)]() mutable { importer->handOver(std::move(frames)); });
        });
}

void FrameImporter::beginTask()
{
    ++privateTaskCount;
    platform::NotificationCenter::defaultCenter().post(didChangeStateNotification(), this);
}

void FrameImporter::endTask()
{
    --privateTaskCount;
    platform::NotificationCenter::defaultCenter().post(didChangeStateNotification(), this);
}

void FrameImporter::handOver(std::vector<TimelapseFrame> frames)
{
    if (!frames.empty())
        privateTimelapse->insertFrames(std::move(frames), static_cast<int>(privateTimelapse->frames().size()));
    endTask();
}

} // namespace vellora
