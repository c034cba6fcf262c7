/*
 * Opens the About window through a FeedbackTestKit and checks its product list, its look, its
 * links, its references sheet and its keys. productNames() chooses the products the kit offers,
 * shownAbout() opens the window and hands back its controller, and the tests then work the
 * controls or call the controller and read back sizes, texts, accessibility data and alerts. The
 * reference from shownAbout() must not be used once the window has closed. The link tests rely on
 * a desktop that opens nothing: the alert carrying the address is their proof that the link was
 * followed.
 */
#include "Corvane/controls/Appearance.h"
#include "Platform/appkit/DarkLook.h"
#include "Platform/appkit/MessageBoxAlertPresenter.h"
#include "Platform/appkit/Sheet.h"
#include "Quillory/feedback/QYSystemProfile.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/tests/support/FeedbackTestKit.h"
#include "Quillory/windows/DesktopAboutAppWindowController.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/WindowGrab.h"

#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtGui/QKeySequence>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace quillory;
using quillory_testing::FeedbackTestKit;

namespace {

// Gives exactly `count` names, with the application's own first when asked for. There are four
// other names, so `count` may be at most 4 without the own name and 5 with it; beyond that at()
// throws.
std::vector<QString> productNames(int count, bool withOwn)
{
    const std::vector<QString> others{QStringLiteral("Lumeno"), QStringLiteral("Tessaline"), QStringLiteral("Orbisk"), QStringLiteral("Quadrel")};
    std::vector<QString> names;
    if (withOwn)
        names.push_back(QYSystemProfile::bundleName().value_or(QStringLiteral("Vellora")));
    // The size of the list is tested, not the index, so the own name counts towards the total:
    // productNames(4, true) adds only three others.
    for (int index = 0; int(names.size()) < count; ++index)
        names.push_back(others.at(std::size_t(index)));
    return names;
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. The cast is
// unchecked and relies on the interface controller holding the desktop kind of window controller.
DesktopAboutAppWindowController& shownAbout(FeedbackTestKit& kit)
{
    MarketingManager& manager = kit.controller->marketingManager();
    EXPECT_TRUE(manager.showAboutAppControl());
    return *static_cast<DesktopAboutAppWindowController*>(manager.interfaceController().aboutAppWindowController());
}

// Reads the controller's own list, after it has decided which products to keep, in the order it
// holds them.
std::vector<QString> listed(const DesktopAboutAppWindowController& about)
{
    std::vector<QString> names;
    for (const MarketingProduct& product : about.products)
        names.push_back(product.name);
    return names;
}

} // namespace

// Four products including the application are all kept; with five the application is dropped and
// four remain. Both counts therefore give 4 items, and only the look at the first name tells the
// cases apart.
TEST(AboutWindowTests, TheApplicationItselfIsDroppedFromFiveProductsOn)
{
    for (const int count : {4, 5}) {
        FeedbackTestKit kit(productNames(count, true));
        DesktopAboutAppWindowController& about = shownAbout(kit);
        EXPECT_EQ(about.numberOfItems(), 4) << count << " products";
        // productNames() puts the own name first, so the front is where it would be if kept: the
        // comparison must be true for 4 and false for 5.
        EXPECT_EQ(listed(about).front() == QYSystemProfile::bundleName(), count == 4);
        about.dismissWindow();
    }
}

TEST(AboutWindowTests, ProductAreaFitsTheListAndVanishesWithoutProducts)
{
    FeedbackTestKit three(productNames(3, false));
    DesktopAboutAppWindowController& about = shownAbout(three);
    EXPECT_EQ(about.productsAreaSize(), QSize(264, 208));
    // The scroll view takes exactly the computed size, so the two have to change together.
    EXPECT_EQ(about.productsScrollView->size(), QSize(264, 208));
    // findChild() gives one item out of three, and the texts expected below take it to be the
    // first product.
    auto* item = about.productsScrollView->widget()->findChild<DesktopAboutProductViewItem*>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->nameTextField->text(), QStringLiteral("Lumeno"));
    EXPECT_EQ(item->mottoTextField->text(), QStringLiteral("Made by the makers of Vellora."));
    EXPECT_TRUE(about.appVersionTextField->text().startsWith(QYSystemProfile::platform() + QStringLiteral(" Version ")));
    vellora_testing::saveWindowGrab(about.window(), QStringLiteral("normal"));
    // The first window is closed before a second kit brings up its own.
    about.dismissWindow();

    FeedbackTestKit none(std::vector<QString>{});
    DesktopAboutAppWindowController& empty = shownAbout(none);
    // QSize::isEmpty() is true as soon as either side is 0 or less, so this does not settle which
    // side collapses.
    EXPECT_TRUE(empty.productsAreaSize().isEmpty());
    EXPECT_FALSE(empty.productsScrollView->isVisible());
    EXPECT_FALSE(empty.tryProductsTextField->isVisible()) << "no heading over nothing";
    // The pane itself has to go, not just its contents, or a blank area would remain beside the
    // left pane.
    EXPECT_FALSE(empty.rightVisualEffectView->isVisible());
    vellora_testing::saveWindowGrab(empty.window(), QStringLiteral("error"));
    empty.dismissWindow();
}

TEST(AboutWindowTests, PaletteChangeReappliesTheLook)
{
    FeedbackTestKit kit(productNames(2, false));
    DesktopAboutAppWindowController& about = shownAbout(kit);
    // The window starts with the value that darkAqua brings back at the end of the test, so the
    // switch to aqua below is a real change: left pane 21 to 7, margin 32 to 0.
    EXPECT_EQ(about.leftPaneMaterial, 21);
    EXPECT_EQ(about.separatorMargin, 32);
    corvane::Appearance::setApplicationAppearance(*corvane::Appearance::aqua());
    // The change reaches the window through the event loop, so it is polled for. An ASSERT,
    // because the checks that follow would otherwise read the old look.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return about.leftPaneMaterial == 7; }));
    EXPECT_EQ(about.rightPaneMaterial, 18);
    EXPECT_EQ(about.separatorMargin, 0);
    auto* item = about.productsScrollView->widget()->findChild<DesktopAboutProductViewItem*>();
    ASSERT_NE(item, nullptr);
    // A product item may follow later than the pane, so it gets its own wait. The result is not
    // looked at here, as the next line shows the actual value on failure.
    vellora_testing::processEventsUntil([&] { return item->material == 7; });
    EXPECT_EQ(item->material, 7);
    // Checks the way back, and also matters for what runs next, because the appearance is set for
    // the whole application.
    corvane::Appearance::setApplicationAppearance(*corvane::Appearance::darkAqua());
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return about.leftPaneMaterial == 21 && item->material == 21; }));
    about.dismissWindow();
}

TEST(AboutWindowTests, ContactOpensASuggestionAndReferencesReuseOneSheet)
{
    FeedbackTestKit kit(productNames(1, false));
    DesktopAboutAppWindowController& about = shownAbout(kit);
    EXPECT_TRUE(about.contactTeamButton->isVisibleTo(about.window())) << "the kit names a feedback service";
    about.contactTeam();
    ASSERT_NE(kit.windows().sendMessageWindowController(), nullptr);
    EXPECT_EQ(kit.windows().sendMessageWindowController()->feedbackKindIndex(), 0);
    kit.windows().sendMessageWindowController()->dismissWindow();

    about.showReferences();
    // The address is kept to compare with later: after the sheet has been closed by its button and
    // shown again, the same object must come back.
    DesktopReferencesWindowController* sheet = &about.referencesWindowController();
    EXPECT_TRUE(platform::Sheet::isSheet(sheet->window()));
    EXPECT_TRUE(sheet->referencesTextView->toPlainText().contains(QStringLiteral("Built with Qt")));
    // The document's blue gives way to the text colour.
    QTextCursor cursor(sheet->referencesTextView->document());
    // charFormat() describes the character before the cursor, so moving to the end reads the
    // format of the last piece of text.
    cursor.movePosition(QTextCursor::End);
    // Compared with the view's own palette and not with a fixed colour, so the check holds in a
    // light and in a dark look.
    EXPECT_EQ(cursor.charFormat().foreground().color(), sheet->referencesTextView->palette().color(QPalette::Text));
    vellora_testing::saveWindowGrab(sheet->window(), QStringLiteral("normal"));
    sheet->referencesButton->click();
    EXPECT_FALSE(sheet->window()->isVisible());
    about.showReferences();
    EXPECT_EQ(&about.referencesWindowController(), sheet);
    sheet->closeSheet();

    // Without its interface controller the sheet opens empty.
    sheet->interfaceController = nullptr;
    // Clearing the pointer does not touch text that is already in the view; the reload is what
    // fills it anew, this time with nothing.
    sheet->reloadInterface();
    EXPECT_TRUE(sheet->referencesTextView->toPlainText().isEmpty());
    vellora_testing::saveWindowGrab(sheet->window(), QStringLiteral("error"));
    about.dismissWindow();
}

TEST(AboutWindowTests, LinksNoProgramOpensAreSaidSoWithTheAddressToCopy)
{
    const struct {
        const char* name;
        // Returns void so that a step may use ASSERT. Such a failure leaves only the step, and the
        // test then stops at its check of the alert count.
        std::function<void(DesktopAboutAppWindowController&)> click;
        const char* address;
    } cases[] = {
        {"website button", [](DesktopAboutAppWindowController& about) { QTest::mouseClick(about.websiteButton, Qt::LeftButton); },
            "https://orvalent.example/"},
        {"product item",
            [](DesktopAboutAppWindowController& about) {
                auto* item = about.productsScrollView->widget()->findChild<DesktopAboutProductViewItem*>();
                ASSERT_NE(item, nullptr);
                QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
            },
            "https://orvalent.example/lumeno/"},
    };
    for (const auto& entry : cases) {
        FeedbackTestKit kit(productNames(1, false));
        DesktopAboutAppWindowController& about = shownAbout(kit);
        vellora_testing::ScriptedAlertPresenter alerts;
        // No stand-in for the desktop: the offscreen one opens nothing.
        entry.click(about);
        // An ASSERT, because the first alert is read right below. Exactly one is expected, so a
        // click that reports the same link twice fails too.
        ASSERT_EQ(alerts.shown().size(), 1u) << entry.name;
        const platform::Alert& told = alerts.shown()[0].alert;
        EXPECT_EQ(told.messageText, QStringLiteral("The link could not be opened")) << entry.name;
        EXPECT_TRUE(told.informativeText.contains(QLatin1String(entry.address))) << entry.name << ": " << told.informativeText.toStdString();
        // The presenter only recorded the alert, so a real message box is built from it here, to
        // be grabbed as a picture.
        std::unique_ptr<QMessageBox> box(platform::MessageBoxAlertPresenter::makeMessageBox(told, about.window()));
        box->setObjectName(QStringLiteral("LinkNotOpenedAlert"));
        // Spaces in the case name become hyphens for the picture's name: "website button" is saved
        // as "website-button".
        EXPECT_FALSE(vellora_testing::saveWindowGrab(box.get(), QString::fromLatin1(entry.name).replace(QLatin1Char(' '), QLatin1Char('-'))).isEmpty());
        about.dismissWindow();
    }
}

// Each route has to end in the same page being asked for, so mouse, keyboard and assistive tools
// reach a product alike.
TEST(AboutWindowTests, AProductIsANamedButtonOpenedByReturnSpaceAndItsPressAction)
{
    const struct {
        const char* route;
        std::function<void(DesktopAboutProductViewItem&)> open;
    } routes[] = {
        {"Return", [](DesktopAboutProductViewItem& item) { QTest::keyClick(item.window()->windowHandle(), Qt::Key_Return); }},
        {"Space", [](DesktopAboutProductViewItem& item) { QTest::keyClick(item.window()->windowHandle(), Qt::Key_Space); }},
        {"Press",
            [](DesktopAboutProductViewItem& item) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&item);
                ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
                accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }},
    };
    for (const auto& entry : routes) {
        FeedbackTestKit kit(productNames(1, false));
        DesktopAboutAppWindowController& about = shownAbout(kit);
        about.window()->activateWindow();
        // Focus takes effect only in an active window, and activation is not immediate, so the
        // test waits before it gives the item the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(about.window())) << entry.route;
        auto* item = about.productsScrollView->widget()->findChild<DesktopAboutProductViewItem*>();
        ASSERT_NE(item, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        EXPECT_EQ(accessible->role(), QAccessible::Button) << entry.route;
        EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Lumeno")) << entry.route;
        EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Made by the makers of Vellora.")) << entry.route;
        item->setFocus();
        // Must exist before the route is taken, or the alert would go elsewhere and the wait below
        // would run out.
        vellora_testing::ScriptedAlertPresenter alerts;
        // The offscreen desktop opens nothing, so an opened page is told as not opened.
        entry.open(*item);
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); })) << entry.route;
        EXPECT_TRUE(alerts.shown()[0].alert.informativeText.contains(QStringLiteral("https://orvalent.example/lumeno/"))) << entry.route;
        // `route` is a plain character pointer; comparing with a std::string compares the text and
        // not the addresses. One picture of the focused item is enough.
        if (entry.route == std::string("Return"))
            vellora_testing::saveWindowGrab(about.window(), QStringLiteral("product-focused"));
        about.dismissWindow();
    }
}

TEST(AboutWindowTests, EscapeAndControlWCloseTheWindow)
{
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        FeedbackTestKit kit(productNames(1, false));
        DesktopAboutAppWindowController& about = shownAbout(kit);
        about.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(about.window()));
        // `about` must not be touched after this key, since closing deletes the controller. The
        // wait below therefore asks the interface controller, which has to answer null.
        QTest::keyClick(about.window()->windowHandle(), keys.key(), keys.keyboardModifiers());
        // Closed, the window is forgotten (and its controller deleted).
        EXPECT_TRUE(vellora_testing::processEventsUntil(
            [&] { return kit.controller->marketingManager().interfaceController().aboutAppWindowController() == nullptr; }))
            << QKeySequence(keys).toString().toStdString();
    }
}
