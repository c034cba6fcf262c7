#pragma once

#include "Quillory/feedback/DesktopFeedbackInterfaceController.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/feedback/FeedbackUploader.h"
#include "Quillory/feedback/HostReachability.h"
#include "Quillory/release/ReleaseController.h"
#include "testing/TemporaryFolder.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillory_testing {

// What the feedback service does in a test: it records every message and
// answers with `outcome`, on a later turn of the main loop.
struct ScriptedService {
    std::vector<quillory::FeedbackContent> received;
    std::optional<quillory::FeedbackUploader::UploadError> outcome;
    // While false, answers wait until `answerWaiting()`.
    bool answersAtOnce = true;
    std::vector<std::function<void()>> waiting;

    void answerWaiting();
};

// A reachability test that answers only when the test says so.
class ScriptedReachability : public quillory::HostReachability {
public:
    void check(const QString& host, std::function<void(bool)> completion) override;
    // Answers every pending question.
    void answer(bool reachable);

    std::vector<QString> askedHosts;

private:
    std::vector<std::function<void(bool)>> pending;
};

// A release controller with a feedback configuration, a catalogue of
// `productNames` (none: no catalogue) and the feedback reporter's windows
// talking to a scripted service. Clears the standard user defaults.
class FeedbackTestKit {
public:
    explicit FeedbackTestKit(std::optional<std::vector<QString>> productNames = std::nullopt);
    ~FeedbackTestKit();

    quillory::FeedbackReporter& reporter() { return controller->feedbackReporter(); }
    quillory::DesktopFeedbackInterfaceController& windows() { return reporter().interfaceController(); }

    ScriptedService service;
    std::shared_ptr<ScriptedReachability> reachability = std::make_shared<ScriptedReachability>();
    vellora_testing::TemporaryFolder resources;
    std::unique_ptr<quillory::ReleaseController> controller;
};

} // namespace quillory_testing
