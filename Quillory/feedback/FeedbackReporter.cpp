/*
 * Answers which contact features are available and opens them. Questions about windows go through
 * interfaceController(), which creates the windows' controller at the first call, while page links
 * are looked up in the marketing package at each call. The newsletter invitation keeps its state
 * in the standard user defaults: a sign-up flag, a count of evaluations and the date of the last
 * evaluation that got past the count.
 */
#include "Quillory/feedback/FeedbackReporter.h"

#include "Corvane/foundation/dates/DateHelpers.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/DesktopFeedbackInterfaceController.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/release/UrlOpening.h"

#include <cstdint>
#include <limits>

namespace quillory {

FeedbackReporter::FeedbackReporter(ReleaseController& releaseController_) : owningController(releaseController_) {}

// Defaulted here because the header only declares the interface controller's type, and a
// unique_ptr needs the complete type to delete it.
FeedbackReporter::~FeedbackReporter() = default;

DesktopFeedbackInterfaceController& FeedbackReporter::interfaceController()
{
    if (!interface)
        interface = std::make_unique<DesktopFeedbackInterfaceController>(*this);
    return *interface;
}

bool FeedbackReporter::isReporting()
{
    // Asking creates the interface controller if there is none yet. The window controllers inside
    // it may still be null, so each is tested before its flag is read.
    const DesktopFeedbackInterfaceController& windows = interfaceController();
    return (windows.sendMessageWindowController() && windows.sendMessageWindowController()->isPopUp)
        || (windows.joinNewsletterWindowController() && windows.joinNewsletterWindowController()->isPopUp);
}

bool FeedbackReporter::isProcessing()
{
    const DesktopFeedbackInterfaceController& windows = interfaceController();
    return (windows.sendMessageWindowController() && windows.sendMessageWindowController()->isSending)
        || (windows.joinNewsletterWindowController() && windows.joinNewsletterWindowController()->isSending);
}

// Both windows send through the feedback service; a build that names none
// (no host or no key) cannot send, so neither is offered.
bool FeedbackReporter::hasFeedbackControl()
{
    return interfaceController().makeUploader() != nullptr;
}

bool FeedbackReporter::hasNewsletterControl()
{
    return hasFeedbackControl();
}

bool FeedbackReporter::hasTwitterPage() { return companyLink(&MarketingCompany::twitterPageURL).has_value(); }
bool FeedbackReporter::hasYoutubePage() { return companyLink(&MarketingCompany::youtubePageURL).has_value(); }
bool FeedbackReporter::hasSupportPage() { return companyLink(&MarketingCompany::supportPageURL).has_value(); }
bool FeedbackReporter::hasSupportForum() { return companyLink(&MarketingCompany::supportForumURL).has_value(); }
bool FeedbackReporter::openTwitterPage() { return openOptionalURL(companyLink(&MarketingCompany::twitterPageURL)); }
bool FeedbackReporter::openYoutubePage() { return openOptionalURL(companyLink(&MarketingCompany::youtubePageURL)); }
bool FeedbackReporter::openSupportPage() { return openOptionalURL(companyLink(&MarketingCompany::supportPageURL)); }
bool FeedbackReporter::openSupportForum() { return openOptionalURL(companyLink(&MarketingCompany::supportForumURL)); }

bool FeedbackReporter::showFeedbackControl(FeedbackContent::Kind kind)
{
    return interfaceController().showFeedbackControl(kind);
}

bool FeedbackReporter::showNewsletterControl(bool onlyIfNeeded)
{
    // The rule is consulted only for onlyIfNeeded, because asking it changes the stored count and
    // date; a direct request leaves both alone.
    if (onlyIfNeeded && !shouldShowNewsletterControl())
        return false;
    return interfaceController().showNewsletterControl();
}

bool FeedbackReporter::askCanQuitApplication()
{
    return interfaceController().askCanQuitApplication();
}

bool FeedbackReporter::shouldShowNewsletterControl()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    if (defaults.boolForKey(QYHasRegisteredEmailKey))
        return false;
    // The value from before the increment decides: stored counts of 0, 1 and 2 are refused and
    // become 1, 2 and 3, so the fourth evaluation is the first to go on.
    const std::int64_t evaluations = defaults.integerForKey(QYAskStayInTouchCountKey);
    // A stored count comes from outside: the largest one stays where it is.
    if (evaluations < std::numeric_limits<std::int64_t>::max())
        defaults.setInteger(QYAskStayInTouchCountKey, evaluations + 1);
    if (evaluations < 3)
        return false;
    const corvane::TypedUserDefaults typed(defaults);
    // Must be read before the next statement overwrites it, or the period would always measure as
    // zero days.
    const std::optional<QDateTime> lastAsked = typed.date(QYAskStayInTouchDateKey);
    // Written even when the answer is no. After a yes on day 0, day 20 gives no and restarts the
    // period, so day 40 gives no as well and a yes needs 21 quiet days.
    typed.set(corvane::now(), QYAskStayInTouchDateKey);
    return !lastAsked || corvane::daysFromNow(*lastAsked) >= 21;
}

std::optional<QUrl> FeedbackReporter::companyLink(std::optional<QUrl> MarketingCompany::*link)
{
    const std::optional<MarketingPackage>& package = owningController.marketingManager().marketingPackage();
    // Without a marketing package each link counts as missing, so the has methods return false.
    if (!package)
        return std::nullopt;
    return package->company.*link;
}

} // namespace quillory
