#pragma once

#include "Quillory/feedback/FeedbackContent.h"
#include "Quillory/release/QuietLifeCycleHandler.h"

#include <QtCore/QUrl>

#include <memory>
#include <optional>

namespace quillory {

class DesktopFeedbackInterfaceController;
struct MarketingCompany;
class ReleaseController;

// Keys of the newsletter invitation in the standard user defaults.
inline constexpr const char* QYHasRegisteredEmailKey = "VoxtrelHasRegisteredEmail";
inline constexpr const char* QYAskStayInTouchCountKey = "VoxtrelAskStayInTouchCount";
inline constexpr const char* QYAskStayInTouchDateKey = "VoxtrelAskStayInTouchDate";

// The kit's contact service, one of the release controller's three life-cycle
// handlers: says which contact features exist, opens the send-message and
// newsletter windows (one of each at most) and the maker's pages, and asks
// before the application quits while one of its windows is open or sending.
// Main thread only.
class FeedbackReporter : public QuietLifeCycleHandler {
public:
    explicit FeedbackReporter(ReleaseController& releaseController);
    ~FeedbackReporter() override;

    ReleaseController& releaseController() const { return owningController; }
    // Made on first use and kept.
    virtual DesktopFeedbackInterfaceController& interfaceController();

    // A contact window is up.
    virtual bool isReporting();
    // A contact window is sending.
    virtual bool isProcessing();
    // Whether messages and sign-ups can reach the feedback service.
    virtual bool hasFeedbackControl();
    virtual bool hasNewsletterControl();
    virtual bool hasTwitterPage();
    virtual bool hasYoutubePage();
    virtual bool hasSupportPage();
    virtual bool hasSupportForum();
    virtual bool showFeedbackControl(FeedbackContent::Kind kind);
    // With `onlyIfNeeded`, shows the window only when the invitation rule says so.
    virtual bool showNewsletterControl(bool onlyIfNeeded);
    virtual bool openTwitterPage();
    virtual bool openYoutubePage();
    virtual bool openSupportPage();
    virtual bool openSupportForum();

    bool askCanQuitApplication() override;
    // The newsletter invitation: never after a sign-up, not on the first three
    // evaluations, then at most once every 21 calendar days. Each evaluation
    // from the fourth on restarts the period.
    bool shouldShowNewsletterControl();

private:
    std::optional<QUrl> companyLink(std::optional<QUrl> MarketingCompany::*link);

    ReleaseController& owningController;
    std::unique_ptr<DesktopFeedbackInterfaceController> interface;
};

} // namespace quillory
