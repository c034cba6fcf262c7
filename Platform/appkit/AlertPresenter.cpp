/*
 * Holds one process-wide presenter in a function-local static, made on first use and replaced by
 * swapping.
 */
#include "Platform/appkit/AlertPresenter.h"

#include "Platform/appkit/MessageBoxAlertPresenter.h"

namespace platform {

namespace {

std::unique_ptr<AlertPresenter>& installed()
{
    static std::unique_ptr<AlertPresenter> presenter = std::make_unique<MessageBoxAlertPresenter>();
    return presenter;
}

} // namespace

AlertPresenter& AlertPresenter::shared()
{
    return *installed();
}

std::unique_ptr<AlertPresenter> AlertPresenter::replace(std::unique_ptr<AlertPresenter> presenter)
{
    if (!presenter)
        presenter = std::make_unique<MessageBoxAlertPresenter>();
    // The parameter now holds the former presenter, which references taken earlier from shared()
    // still point to.
    std::swap(installed(), presenter);
    return presenter;
}

} // namespace platform
