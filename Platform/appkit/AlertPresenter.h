#pragma once

#include "Platform/appkit/Alert.h"

#include <functional>
#include <memory>

namespace platform {

// Shows alerts: as a sheet of a window, or application-modally. The shared
// presenter shows message boxes; a test puts its own in place with `replace`
// to see the alerts and answer them without a person at the screen.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    // Begins the alert as a sheet of `window` and calls `completion`, when
    // given, with the response once the alert ends.
    virtual void beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> completion) = 0;
    // Runs the alert application-modally and gives its response.
    virtual int runModal(const Alert& alert) = 0;
    // Ends the alert that runs application-modally now, if any, as if its
    // button answering `response` were pressed. A presenter whose modal runs
    // answer at once has none to end.
    virtual void endModal(int response) { static_cast<void>(response); }

    static AlertPresenter& shared();
    // Makes `presenter` the shared one (nullptr: the message-box presenter
    // again) and hands back the one it replaces.
    static std::unique_ptr<AlertPresenter> replace(std::unique_ptr<AlertPresenter> presenter);
};

} // namespace platform
