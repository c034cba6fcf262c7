#pragma once

#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"
#include "Vellora/model/SharedFrames.h"
#include "Vellora/model/TimelapseFrame.h"

#include "Platform/foundation/Size.h"
#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace vellora {

// Everything one background job (an export, the preview movie, a luminance
// reading) works from and produces: its inputs, where it stands and its
// results. A value: the job's steps and the interface each work on copies
// taken through the job's ProcessState.
struct ProcessStateData {
    struct StepCases {
        enum Case { preparing, deflickering, exporting, finalizing };
        // "finalzing" is the stored spelling of the last step.
        static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{
            {{preparing, "preparing"}, {deflickering, "deflickering"}, {exporting, "exporting"}, {finalizing, "finalzing"}}};
    };
    class Step : public platform::StringEnumeration<Step, StepCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    struct StatusCases {
        enum Case { configuring, processing, completed, cancelled, failed };
        static constexpr std::array<platform::RawValueCase<Case>, 5> rawValues{{{configuring, "configuring"},
                                                                                {processing, "processing"},
                                                                                {completed, "completed"},
                                                                                {cancelled, "cancelled"},
                                                                                {failed, "failed"}}};
    };
    class Status : public platform::StringEnumeration<Status, StatusCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    // The priority of the thread a job runs on.
    struct QualityOfServiceCases {
        enum Case { background, utility, userInitiated, userInteractive };
        static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{{{background, "background"},
                                                                                {utility, "utility"},
                                                                                {userInitiated, "user_initiated"},
                                                                                {userInteractive, "user_interactive"}}};
    };
    class QualityOfService : public platform::StringEnumeration<QualityOfService, QualityOfServiceCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    using Luminances = QHash<QUrl, double>;

    SharedFrames frames;
    TimelapseEdition edition;
    TimelapseExport timelapseExport;
    QualityOfService qualityOfService = QualityOfService::background;
    Step step = Step::preparing;
    Status status = Status::configuring;
    double progress = 0;
    // The errors a job's steps threw, first one first.
    std::vector<std::exception_ptr> errors;
    std::optional<QUrl> tableFileURL;
    std::optional<QUrl> framesFolderURL;
    std::optional<QUrl> videoFileURL;
    // The token of the system activity held while a runner works.
    std::shared_ptr<void> activity;
    std::optional<platform::Size> renderingSize;
    bool isPreview = false;
    bool forceLuminancesReading = false;
    Luminances originalLuminances;
    Luminances expectedLuminances;

    bool isProcessing() const { return status == Status::processing; }
    bool isProcessFinished() const;
    // The table, the image folder and the movie, those written.
    std::vector<QUrl> contentsURLs() const;

    // Back to a job not yet run: the inputs stay, the results go.
    void reset();
    void resetProgress() { progress = 0; }
    // Advances by one frame's share.
    void incrementProgress();
    // Records the error and fails the job.
    void registerError(std::exception_ptr error);

    // The text a user is shown for each error, in order.
    std::vector<QString> errorDescriptions() const;
    static QString description(const std::exception_ptr& error);
};

} // namespace vellora
