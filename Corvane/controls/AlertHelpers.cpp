/*
 * Chooses between a window sheet and a blocking modal run for one alert; only the modal path
 * handles the response here.
 */
#include "Corvane/controls/AlertHelpers.h"

#include "Platform/appkit/AlertPresenter.h"

namespace corvane {

void safeBeginSheetModal(const platform::Alert& alert, QWidget* window, const std::function<void(int response)>& completion)
{
    platform::AlertPresenter& presenter = platform::AlertPresenter::shared();
    if (window) {
        presenter.beginSheet(alert, window, completion);
        return;
    }
    const int response = presenter.runModal(alert);
    // Calling an empty std::function would throw std::bad_function_call.
    if (completion)
        completion(response);
}

} // namespace corvane
