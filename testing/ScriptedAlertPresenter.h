#pragma once

#include "Platform/appkit/Alert.h"
#include "Platform/appkit/AlertPresenter.h"

#include <QtCore/QPointer>

#include <deque>
#include <memory>
#include <vector>

namespace vellora_testing {

// Stands in for the shared alert presenter while it lives: it records every
// alert and answers at once with the next scripted response (the first
// button when none is left). The previous presenter comes back when it is
// destroyed.
class ScriptedAlertPresenter {
public:
    struct Shown {
        platform::Alert alert;
        QPointer<QWidget> window; // the window of a sheet; nullptr for a modal run
        bool asSheet;
    };

    ScriptedAlertPresenter();
    ~ScriptedAlertPresenter();
    ScriptedAlertPresenter(const ScriptedAlertPresenter&) = delete;
    ScriptedAlertPresenter& operator=(const ScriptedAlertPresenter&) = delete;

    void answer(int response) { responses.push_back(response); }
    const std::vector<Shown>& shown() const { return shownAlerts; }

private:
    int record(const platform::Alert& alert, QWidget* window, bool asSheet);

    std::deque<int> responses;
    std::vector<Shown> shownAlerts;
    std::unique_ptr<platform::AlertPresenter> previous;
};

} // namespace vellora_testing
