/*
 * Checks the order in which a window controller runs its loading hooks, and that a second forced
 * load runs none of them again. The test's own controller logs each hook as it is called, and the
 * test compares the whole log at once.
 */
#include "Platform/appkit/ResponderChain.h"
#include "Platform/appkit/WindowController.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingWindowController : public platform::WindowController {
public:
    std::vector<std::string> steps;

protected:
    // to_string turns the flag into 0 or 1, so the log also shows whether the window already
    // counts as loaded at each hook.
    void windowWillLoad() override { steps.push_back("windowWillLoad:" + std::to_string(isWindowLoaded())); }
    void loadWindow() override
    {
        steps.push_back("loadWindow");
        setWindow(new QLabel("loaded"));
    }
    void windowDidLoad() override { steps.push_back("windowDidLoad:" + std::to_string(isWindowLoaded())); }
};

} // namespace

TEST(WindowController, TheWindowIsLoadedOnceWhenForced)
{
    RecordingWindowController controller;
    EXPECT_FALSE(controller.isWindowLoaded());
    controller.forceLoadIfNeeded();
    controller.forceLoadIfNeeded();
    EXPECT_EQ(controller.steps, (std::vector<std::string>{"windowWillLoad:0", "loadWindow", "windowDidLoad:1"}));
    EXPECT_EQ(platform::ResponderChain::controller(controller.window()), &controller);
}
