/*
 * Swaps the shared alert presenter for a Forwarder that passes sheets and modal runs alike to
 * ScriptedAlertPresenter::record. That stores the alert and picks the response, so no window
 * appears and nothing waits for a user.
 */
#include "testing/ScriptedAlertPresenter.h"

#include "Platform/appkit/ModalResponse.h"

namespace vellora_testing {

namespace {

class Forwarder : public platform::AlertPresenter {
public:
    explicit Forwarder(std::function<int(const platform::Alert&, QWidget*, bool)> record_) : record(std::move(record_)) {}

    // The completion runs before this returns, so the caller must be ready for its answer while
    // still inside the call.
    void beginSheet(const platform::Alert& alert, QWidget* window, std::function<void(int)> completion) override
    {
        const int response = record(alert, window, true);
        if (completion)
            completion(response);
    }

    int runModal(const platform::Alert& alert) override { return record(alert, nullptr, false); }

private:
    std::function<int(const platform::Alert&, QWidget*, bool)> record;
};

} // namespace

ScriptedAlertPresenter::ScriptedAlertPresenter()
{
    // The forwarder captures `this`. When several of these objects overlap, they must be destroyed
    // in reverse order, or a forwarder to a dead one is put back.
    previous = platform::AlertPresenter::replace(std::make_unique<Forwarder>(
        [this](const platform::Alert& alert, QWidget* window, bool asSheet) { return record(alert, window, asSheet); }));
}

ScriptedAlertPresenter::~ScriptedAlertPresenter()
{
    platform::AlertPresenter::replace(std::move(previous));
}

int ScriptedAlertPresenter::record(const platform::Alert& alert, QWidget* window, bool asSheet)
{
    shownAlerts.push_back({alert, window, asSheet});
    // With 2 and 3 scripted, the first alert gets 2, the second 3 and the third the first button.
    if (responses.empty())
        return platform::ModalResponse::alertFirstButton;
    const int response = responses.front();
    responses.pop_front();
    return response;
}

} // namespace vellora_testing
