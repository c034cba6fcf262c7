/*
 * Checks the touch bar and toolbar items of the document window's sections, and the order in which
 * a section sets up its view. Touch bar contents are flattened into lines of text by the describe
 * overloads and compared with lines built by titled and editingSection, so both sides must use the
 * same format. Two local section classes stand in for real ones: one adds undo and redo items
 * whose state is followed through a change of the timelapse, the other records its set-up steps.
 * The tests drive the controller first and then wait on the event loop, since content and button
 * states may follow a change late.
 */
#include "Vellora/tests/app/DocumentWindowFixture.h"

#include "Vellora/app/preferences/GeneralPreferencesViewController.h"
#include "Vellora/app/sections/DocumentContentViewController.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/DynamicTouchBar.h"
#include "Platform/appkit/SegmentedControl.h"

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace vellora;
using vellora_testing::processEventsUntil;

namespace {

// One item as a line: a standard item by its identifier, a button by its
// action and title, the section control by its action and selected segment.
QString describe(const corvane::DynamicTouchBarItem& item)
{
    // A standard item has no item object, so this check must come before view() is called through
    // it.
    if (!item.item)
        return item.identifier();
    QWidget* view = item.item->view();
    if (auto* button = qobject_cast<QToolButton*>(view)) {
        const QString action = QString::fromLatin1(corvane::action(*button));
        // A button without text gives its bare action, such as importFrames, while one with text
        // gives the action, a space and the quoted title.
        return button->text().isEmpty() ? action : action + QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    }
    if (auto* control = qobject_cast<platform::SegmentedControl*>(view))
        return QString::fromLatin1(corvane::action(*control)) + QStringLiteral(" at ") + QString::number(control->selectedSegment());
    // Any other kind of view is named by its class, so an unexpected item shows up readably in a
    // failed comparison.
    return QString::fromLatin1(view->metaObject()->className());
}

// Gives one inner list for each item set, in the touch bar's own order, so a comparison covers how
// items are grouped as well as which ones there are.
std::vector<std::vector<QString>> describe(const corvane::DynamicTouchBar& touchBar)
{
    std::vector<std::vector<QString>> sets;
    for (const auto& set : touchBar.itemSets()) {
        // The list is added before its items are read, so a set without items still appears, as an
        // empty list.
        sets.emplace_back();
        for (const auto& item : set->items)
            sets.back().push_back(describe(*item));
    }
    return sets;
}

// Builds the same text that describe gives for a titled button. The title goes through the
// localizer by key, so the expectation holds in whatever language the tests run.
QString titled(const char* action, const char* key)
{
    return QString::fromLatin1(action) + QStringLiteral(" \"") + TextLocalizer::localize(key) + QLatin1Char('"');
}

// Must equal the identifier that a flexible space item reports, because describe returns that
// identifier unchanged.
const QString space = QStringLiteral("flexibleSpace");

// The line-up shared by the sections between the first and the last, which have both a way back
// and a way on. The index is the selected segment, so editingSection(2) expects
// "changeContentSection at 2" in the middle.
std::vector<QString> editingSection(int index)
{
    return {titled("goToPreviousSection", "ToolbarGoBackButtonTitle"), space,
            QStringLiteral("changeContentSection at %1").arg(index), space,
            titled("continueToNextStep", "ToolbarContinueButtonTitle")};
}

class DocumentContentViewControllerTest : public vellora_testing::DocumentWindowFixture {};

TEST_F(DocumentContentViewControllerTest, EverySectionAndTheGeneralPanelHoldTheirItemsInOrder)
{
    controller().showWindow();
    // Without frames no section is shown, so the wait is for nullopt and the content is the one
    // that offers to open a folder.
    ASSERT_TRUE(waitForContent(std::nullopt));
    EXPECT_EQ(describe(content()->dynamicTouchBar()),
              (std::vector<std::vector<QString>>{{space, titled("openFolder", "WelcomeContentChooseFolderTouchButton")}}));

    ASSERT_TRUE(controller().touchBar());
    giveFrames(3);
    const std::pair<DocumentContentSection, std::vector<std::vector<QString>>> sections[] = {
        {DocumentContentSection::frames,
         {{QStringLiteral("importFrames"), QStringLiteral("changeDisplaysAsGrid"), space, QStringLiteral("changeContentSection at 0"),
           space, titled("continueToNextStep", "ToolbarContinueButtonTitle")}}},
        {DocumentContentSection::transforms, {editingSection(1)}},
        {DocumentContentSection::adjustments, {editingSection(2)}},
        {DocumentContentSection::blending, {editingSection(3)}},
        {DocumentContentSection::preview, {editingSection(4)}},
        {DocumentContentSection::export_,
         {{titled("goToPreviousSection", "ToolbarGoBackButtonTitle"), space, QStringLiteral("changeContentSection at 5"), space,
           titled("exportVideo", "ExportContentExportTouchButton")},
          {space, titled("cancelExport", "ExportContentCancelTouchButton")}}},
    };
    for (const auto& [section, expected] : sections) {
        controller().showSection(section);
        ASSERT_TRUE(waitForContent(section));
        EXPECT_EQ(describe(content()->dynamicTouchBar()), expected) << int(section);
        // The addresses are compared, not the items: the window must hand out the touch bar of the
        // content now shown, not an equal one left from the section before.
        EXPECT_EQ(controller().touchBar(), &content()->dynamicTouchBar()) << "the window's touch bar follows the section";
    }

    GeneralPreferencesViewController general;
    EXPECT_EQ(describe(general.dynamicTouchBar()),
              (std::vector<std::vector<QString>>{{space, titled("close", "GeneralPreferencesCloseTouchBar")}}));
}

// A section with the undo and redo items in its toolbar and touch bar.
class HistorySection : public vellora_testing::PlaceholderSection {
public:
    using PlaceholderSection::PlaceholderSection;

    // The index follows the order in which setUpToolbar adds the items. An index past the end
    // throws from at(), and a view that is not a tool button gives null, which the test asserts
    // against.
    QToolButton* toolbarButton(std::size_t index) const
    {
        return qobject_cast<QToolButton*>(toolbarItemSet()->items.at(index)->item->view());
    }
    QToolButton* touchBarButton(std::size_t index)
    {
        return qobject_cast<QToolButton*>(dynamicTouchBar().itemSets().front()->items.at(index)->item->view());
    }

protected:
    void setUpToolbar() override
    {
        addUndoToolbarItem();
        addRedoToolbarItem();
    }
    void setUpTouchBar() override
    {
        // The set has to exist before the undo and redo items are added, since touchBarButton
        // looks for them in the first set. Its condition is constantly true.
        dynamicTouchBar().addItemSet([] { return true; });
        addUndoTouchBarItem();
        addRedoTouchBarItem();
    }
};

TEST_F(DocumentContentViewControllerTest, UndoAndRedoItemsFollowTheHistoryAndSendTheirActions)
{
    controller().showWindow();
    giveFrames(3);
    // Giving frames brings up the real frames section. Waiting for it first keeps that switch from
    // replacing the section put in by hand below.
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    auto made = std::make_unique<HistorySection>(DocumentContentSection::frames, controller());
    // Ownership moves to the controller with the pointer, so a plain pointer is kept for the
    // checks that follow.
    HistorySection* section = made.get();
    controller().showContentViewController(std::move(made));
    ASSERT_TRUE(processEventsUntil([&] { return content() == section; }));

    QToolButton* undo = section->toolbarButton(0);
    QToolButton* redo = section->toolbarButton(1);
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->iconSize(), QSize(21, 19));
    EXPECT_EQ(undo->accessibleName(), TextLocalizer::localize("ToolbarUndoToolTip"));
    EXPECT_EQ(redo->accessibleName(), TextLocalizer::localize("ToolbarRedoToolTip"));
    EXPECT_EQ(corvane::action(*section->touchBarButton(0)), "undo");
    EXPECT_EQ(corvane::action(*section->touchBarButton(1)), "redo");
    // Reads all four buttons anew on each call, in the order toolbar undo, toolbar redo, touch bar
    // undo, touch bar redo. Positions 1 and 3 are therefore the two redo buttons.
    const auto enabled = [&] {
        return std::vector<bool>{undo->isEnabled(), redo->isEnabled(), section->touchBarButton(0)->isEnabled(),
                                 section->touchBarButton(1)->isEnabled()};
    };

    auto transform = timelapse().imageTransform();
    transform.flip = ImageTransform::Flip::horizontal;
    timelapse().setImageTransform(transform);
    // One change has been made and none undone, so both undo buttons are on and both redo buttons
    // off. The state is polled because the buttons need not follow within the call that changed
    // the timelapse.
    EXPECT_TRUE(processEventsUntil([&] { return enabled() == std::vector<bool>{true, false, true, false}; }));

    QTest::mouseClick(undo, Qt::LeftButton);
    // The model is compared right after the click, without a wait: the action itself runs at once,
    // and only the buttons may lag behind it.
    EXPECT_EQ(timelapse().imageTransform(), ImageTransform());
    EXPECT_TRUE(processEventsUntil([&] { return enabled()[1] && enabled()[3]; })) << "redo follows";
    // Undo went through the toolbar, redo goes through the touch bar, so both sets of items are
    // shown to act on the same history.
    section->touchBarButton(1)->click();
    EXPECT_EQ(timelapse().imageTransform(), transform);
    EXPECT_TRUE(processEventsUntil([&] { return !enabled()[1] && !enabled()[3]; }));
}

// A section that writes down each set-up step as it runs.
class SetUpRecordingSection : public vellora_testing::PlaceholderSection {
public:
    using PlaceholderSection::PlaceholderSection;
    using PlaceholderSection::setUpInterface;

    std::vector<QString> steps;

protected:
    void setUpViews() override
    {
        // Each override runs the base step first and records it afterwards, so an entry means that
        // the step has finished.
        PlaceholderSection::setUpViews();
        steps.push_back(QStringLiteral("views"));
    }
    void setUpToolbar() override
    {
        PlaceholderSection::setUpToolbar();
        steps.push_back(QStringLiteral("toolbar"));
    }
    void setUpTouchBar() override
    {
        PlaceholderSection::setUpTouchBar();
        steps.push_back(QStringLiteral("touchBar"));
    }
};

TEST_F(DocumentContentViewControllerTest, TheViewIsSetUpOnceThroughSetUpInterfaceEachStepOnceInOrder)
{
    SetUpRecordingSection section(DocumentContentSection::transforms, controller());
    const std::vector<QString> once{QStringLiteral("views"), QStringLiteral("toolbar"), QStringLiteral("touchBar")};
    // The first call to view() is what triggers the set-up, so the steps are read after it.
    ASSERT_NE(section.view(), nullptr);
    EXPECT_EQ(section.steps, once) << "making the view sets it up";
    section.view();
    EXPECT_EQ(section.steps, once) << "the view is made and set up once";

    section.steps.clear();
    // Called directly, the set-up runs again in full even though the view already exists. The
    // using declaration in the class makes it callable from here.
    section.setUpInterface();
    EXPECT_EQ(section.steps, once);
}

} // namespace
