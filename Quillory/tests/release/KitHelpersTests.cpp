/*
 * Checks the small helpers that other parts of the kit lean on: opening links, showing addresses,
 * turning exceptions into error values and looking up the kit's own texts. The link tests replace
 * either the desktop or the alert presenter with a recorder, which has to exist before the helper
 * is called. The other helpers are called directly and judged by what they return.
 */
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/release/QYErrorCatcher.h"
#include "Quillory/release/UrlOpening.h"
#include "Quillory/tests/support/OpenedLinks.h"
#include "testing/ScriptedAlertPresenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quillory;

namespace {

// An exception type of the test's own, so the domain check can look for a name that is not a
// standard one.
struct Silent : std::exception {
    const char* what() const noexcept override { return ""; }
};

} // namespace

TEST(KitHelpersTests, OnlyWebAndMailLinksAreOpened)
{
    // The scheme decides: http, https and mailto pass, others are refused. The last row has a good
    // scheme but no host, and that is refused too.
    const struct {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://orvalent.example/support/", true},
        {"http://orvalent.example/", true},
        {"mailto:support@orvalent.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"vellora-helper://run", false},
        {"https://", false},
    };
    for (const auto& entry : cases) {
        // A new recorder for each row keeps the count to that row alone, so it is either 0 or 1.
        quillory_testing::OpenedLinks desktop;
        const QUrl link(QString::fromLatin1(entry.link));
        EXPECT_EQ(openOptionalURL(link), entry.opened) << entry.link;
        EXPECT_EQ(desktop.links.size(), entry.opened ? 1u : 0u) << entry.link;
    }
    EXPECT_FALSE(openOptionalURL(std::nullopt));
}

TEST(KitHelpersTests, ALinkNoProgramOpensIsAFailureTheUserIsToldOfWithTheAddress)
{
    for (const char* link : {"https://orvalent.example/support/", "mailto:support@orvalent.example"}) {
        // The alert is raised while the link is being opened, so the presenter must already be in
        // place. A new one for each link makes one alert the right count every time.
        vellora_testing::ScriptedAlertPresenter alerts;
        // No stand-in for the desktop: the offscreen one opens nothing.
        EXPECT_FALSE(openOptionalURL(QUrl(QString::fromLatin1(link)))) << link;
        ASSERT_EQ(alerts.shown().size(), 1u) << link;
        EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("The link could not be opened"));
        EXPECT_TRUE(alerts.shown()[0].alert.informativeText.contains(QLatin1String(link))) << alerts.shown()[0].alert.informativeText.toStdString();
    }
}

TEST(KitHelpersTests, AHostNotAllAsciiIsShownAsItIsReached)
{
    const struct {
        const char* link;
        const char* host;
        const char* address;
    } cases[] = {
        {"https://orvalent.example/download", "orvalent.example", "https://orvalent.example/download"},
        // Cyrillic "е" and "х" among Latin letters.
        {"https://\u0435\u0445ample.com/download", "xn--ample-ywe6i.com", "https://xn--ample-ywe6i.com/download"},
        // All Cyrillic, reading as a familiar Latin name once decoded.
        {"https://xn--80ak6aa92e.com/download", "xn--80ak6aa92e.com", "https://xn--80ak6aa92e.com/download"},
        {"https://\u043f\u0440\u0438\u043c\u0435\u0440.com/", "xn--e1afmkfd.com", "https://xn--e1afmkfd.com/"},
    };
    for (const auto& entry : cases) {
        const QUrl url(QString::fromUtf8(entry.link));
        // A host outside ASCII is shown in its encoded form, and one already encoded is not
        // decoded, so letters that resemble Latin ones cannot pass for them. The last row goes in
        // as Cyrillic and comes out as xn--e1afmkfd.com.
        EXPECT_EQ(shownHost(url), QString::fromUtf8(entry.host)) << entry.link;
        EXPECT_EQ(shownAddress(url), QString::fromUtf8(entry.address)) << entry.link;
    }
}

TEST(KitHelpersTests, ErrorCatcherTurnsAnExceptionIntoAnError)
{
    std::optional<QYErrorCatcher::CaughtError> error;
    // Success leaves the error unset even though a place for it was given.
    EXPECT_TRUE(QYErrorCatcher::tryExecute([] {}, &error));
    EXPECT_FALSE(error);

    EXPECT_FALSE(QYErrorCatcher::tryExecute([] { throw Silent(); }, &error));
    ASSERT_TRUE(error);
    // Silent sits in an unnamed namespace, whose spelling in a type name varies between compilers,
    // so the check looks only for the part that is fixed.
    EXPECT_TRUE(error->domain.contains(QLatin1String("Silent")));
    EXPECT_EQ(error->code, 0);
    EXPECT_TRUE(error->userInfo.empty());

    // The same variable still holds the previous error, so this also shows that a new failure
    // replaces it.
    EXPECT_FALSE(QYErrorCatcher::tryExecute([] { throw std::invalid_argument("frame 3 is missing"); }, &error));
    EXPECT_EQ(error->domain, QStringLiteral("std::invalid_argument"));
    EXPECT_EQ(error->userInfo.at(QStringLiteral("NSLocalizedFailureReason")), QStringLiteral("frame 3 is missing"));

    EXPECT_FALSE(QYErrorCatcher::tryExecute([] { throw std::runtime_error("no error out"); })) << "no out-parameter is fine";
}

TEST(KitHelpersTests, KitTextsComeFromItsTableAndAMissingKeyReadsAsItself)
{
    EXPECT_EQ(LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableLaterButtonTitle")), QStringLiteral("Later"));
    EXPECT_EQ(LocalizerDumbClass::localized(QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));
}
