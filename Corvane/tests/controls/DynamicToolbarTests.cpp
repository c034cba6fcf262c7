/*
 * Checks a toolbar that holds several sets of items and shows one at a time. A reload runs the
 * sets' tests in order, lets a provider replace the outcome, runs the update closures of the
 * chosen set and then changes the bar where its identifiers differ. The fixture's closures read
 * its flags and raise its counters, so a test sets flags, calls reloadDisplayedItems and looks at
 * the bar and the counters. Changing a flag has no effect on the bar before that reload. The last
 * tests cover the builders, which create items from settings filled in by a closure.
 */
#include "Corvane/controls/DynamicToolbar.h"
#include "Corvane/tests/controls/FlexibleSpace.h"
#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <gtest/gtest.h>

namespace {

using corvane::DynamicToolbar;
using corvane::DynamicToolbarItem;
using corvane::DynamicToolbarItemSet;
using platform::Toolbar;

// A window showing a dynamic toolbar with two sets, "first" and "second",
// whose tests read two flags.
class DynamicToolbarTest : public testing::Test {
protected:
    // Builds both sets. Every add call appends to the set added last, so the order of the calls
    // below decides which set an item belongs to and where it stands in it.
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("DynamicToolbarWindow"));
        window.setCentralWidget(new QLabel(QStringLiteral("Section content")));
        window.addToolBar(toolbar.toolbar());
        window.resize(560, 200);

        // The closure reads the flag when it is called, so a test can switch sets after the set
        // was built. The counter shows how often the set was asked.
        first = toolbar.addItemSet([this] {
            ++firstTests;
            return firstEnabled;
        });
        back = toolbar.addViewItem(QStringLiteral("back"), true, QStringLiteral("Back"), [] { return new QToolButton; },
            std::function<void(DynamicToolbarItem&, QToolButton&)>([this](DynamicToolbarItem&, QToolButton&) { ++backUpdates; }));
        back->setText(QStringLiteral("Back"));
        toolbar.addItem(flexibleSpace);
        // The second closure runs on each refresh of the item. It can take the item off the bar
        // through removedFromBar as well as change the button itself.
        grid = toolbar.addImageButton(
            [](DynamicToolbarItem::ImageButtonSettings& settings) {
                settings.identifier = QStringLiteral("grid");
                settings.imageName = QStringLiteral("tablecells");
                settings.displayName = QStringLiteral("Grid");
            },
            [this](DynamicToolbarItem& item, QToolButton& button) {
                item.removedFromBar = hideGrid;
                button.setEnabled(gridEnabled);
            });
        grid->setCheckable(true);
        toolbar.addImageButton([](DynamicToolbarItem::ImageButtonSettings& settings) {
            settings.identifier = QStringLiteral("help");
            settings.imageName = QStringLiteral("questionmark.circle");
        });

        // From here on the items go to the second set.
        second = toolbar.addItemSet([this] {
            ++secondTests;
            return secondEnabled;
        });
        toolbar.addImageButton([](DynamicToolbarItem::ImageButtonSettings& settings) {
            settings.identifier = QStringLiteral("plus");
            settings.imageName = QStringLiteral("plus");
        });
        toolbar.addItem(flexibleSpace);
        toolbar.addTitleGroup([](DynamicToolbarItem::ButtonGroupSettings& settings) {
            settings.identifier = QStringLiteral("sections");
            settings.titles = QStringList{QStringLiteral("Transform"), QStringLiteral("Adjust"), QStringLiteral("Export")};
            settings.selectedIndex = 1;
        });
    }

    // What the bar holds now, which can be less than the displayed set when an item has removed
    // itself.
    QStringList shown() const { return toolbar.toolbar()->itemIdentifiers(); }

    // Members are destroyed in reverse order, so the toolbar goes before the window that shows it.
    QMainWindow window;
    DynamicToolbar toolbar{QStringLiteral("DocumentToolbar")};
    std::shared_ptr<DynamicToolbarItemSet> first;
    std::shared_ptr<DynamicToolbarItemSet> second;
    QToolButton* back = nullptr;
    QToolButton* grid = nullptr;
    bool firstEnabled = true;
    // At the start only the first set is enabled, so a plain reload shows that one.
    bool secondEnabled = false;
    bool hideGrid = false;
    bool gridEnabled = true;
    int firstTests = 0;
    int secondTests = 0;
    int backUpdates = 0;
};

TEST_F(DynamicToolbarTest, TheFirstEnabledSetIsShownInOrder)
{
    EXPECT_EQ(toolbar.toolbar()->identifier(), QStringLiteral("DocumentToolbar"));
    EXPECT_EQ(toolbar.toolbar()->displayMode(), platform::ToolbarDisplayMode::iconOnly);
    toolbar.reloadDisplayedItems();
    EXPECT_EQ(toolbar.displayedItemSet(), first);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("back"), flexibleSpace, QStringLiteral("grid"), QStringLiteral("help")}));
    vellora_testing::saveWindowGrab(&window, QStringLiteral("first-set"));

    firstEnabled = false;
    secondEnabled = true;
    toolbar.reloadDisplayedItems();
    EXPECT_EQ(toolbar.displayedItemSet(), second);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("plus"), flexibleSpace, QStringLiteral("sections")}));
    vellora_testing::saveWindowGrab(&window, QStringLiteral("second-set"));

    // Both enabled: only the first is tested and shown.
    firstEnabled = true;
    // The reload before had to ask the second set, so the counter is cleared to count only the
    // next reload.
    secondTests = 0;
    toolbar.reloadDisplayedItems();
    EXPECT_EQ(toolbar.displayedItemSet(), first);
    EXPECT_EQ(secondTests, 0);
}

TEST_F(DynamicToolbarTest, AReloadWithTheSameIdentifiersOnlyRefreshesTheItems)
{
    toolbar.reloadDisplayedItems();
    // The spies are created after the first reload, so the insertions that filled the bar are not
    // counted.
    QSignalSpy inserted(toolbar.toolbar(), &Toolbar::itemInserted);
    QSignalSpy removed(toolbar.toolbar(), &Toolbar::itemRemoved);
    gridEnabled = false;
    toolbar.reloadDisplayedItems();
    // One update for each of the two reloads: the items are refreshed even though the bar keeps
    // its contents.
    EXPECT_EQ(backUpdates, 2);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
}

TEST_F(DynamicToolbarTest, AnItemRemovedInItsUpdateLeavesTheBarButNotTheSet)
{
    toolbar.reloadDisplayedItems();
    hideGrid = true;
    // The item is removed only when its update runs again, so the flag needs this second reload.
    toolbar.reloadDisplayedItems();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("back"), flexibleSpace, QStringLiteral("help")}));
    const QStringList all{QStringLiteral("back"), flexibleSpace, QStringLiteral("grid"), QStringLiteral("help")};
    // The set still reports all four identifiers while the bar shows three.
    EXPECT_EQ(toolbar.defaultItemIdentifiers(*toolbar.toolbar()), all);
    EXPECT_EQ(toolbar.allowedItemIdentifiers(*toolbar.toolbar()), all);
    // Nothing is selectable, although the grid button is checkable.
    EXPECT_TRUE(toolbar.selectableItemIdentifiers(*toolbar.toolbar()).isEmpty());
    const auto gridItem = toolbar.itemForIdentifier(*toolbar.toolbar(), QStringLiteral("grid"), true);
    ASSERT_NE(gridItem, nullptr);
    EXPECT_EQ(gridItem->view(), grid);
    // The toolbar makes standard items itself; the set has none for them.
    EXPECT_EQ(toolbar.itemForIdentifier(*toolbar.toolbar(), flexibleSpace, true), nullptr);
}

TEST_F(DynamicToolbarTest, TheProvidersSetWinsAfterTheRegisteredTestsRan)
{
    secondEnabled = true;
    // This set's own test returns false and it is shown all the same, so a set from the provider
    // is not tested.
    auto provided = std::make_shared<DynamicToolbarItemSet>([] { return false; });
    provided->addItem(QString::fromLatin1(Toolbar::separatorIdentifier));
    toolbar.itemSetProvider = [provided] { return provided; };
    toolbar.reloadDisplayedItems();
    EXPECT_EQ(toolbar.displayedItemSet(), provided);
    EXPECT_EQ(shown(), QStringList{QString::fromLatin1(Toolbar::separatorIdentifier)});
    // The registered sets are still asked first. The first one is enabled, so the search stops
    // there and the second is never asked.
    EXPECT_EQ(firstTests, 1);
    EXPECT_EQ(secondTests, 0);
    // The first set passed its test but was not displayed, so none of its items were updated.
    EXPECT_EQ(backUpdates, 0);
}

TEST_F(DynamicToolbarTest, SwitchingBackShowsTheSameViewsWithTheirState)
{
    window.show();
    toolbar.reloadDisplayedItems();
    // This state lives in the button itself and survives only if the same button comes back after
    // the switch.
    grid->setChecked(true);
    firstEnabled = false;
    secondEnabled = true;
    toolbar.reloadDisplayedItems();
    EXPECT_FALSE(grid->isVisible());
    firstEnabled = true;
    toolbar.reloadDisplayedItems();
    // Position 2 is the grid button, after the back button and the flexible space.
    const auto gridItem = toolbar.toolbar()->items()[2];
    EXPECT_EQ(gridItem->view(), grid);
    EXPECT_EQ(toolbar.toolbar()->widgetForAction(gridItem.get()), grid);
    EXPECT_TRUE(grid->isChecked());
    // The button may become visible only after pending events are handled, so the test waits up to
    // 1000 ms for it.
    EXPECT_TRUE(vellora_testing::processEventsUntil([this] { return grid->isVisible(); }, 1000));
    vellora_testing::saveWindowGrab(&window, QStringLiteral("first-set-again-grid-checked"));
}

TEST_F(DynamicToolbarTest, WithNoSetEverythingLeavesTheBar)
{
    toolbar.reloadDisplayedItems();
    firstEnabled = false;
    // Neither set is enabled now and there is no provider, so no set is left to display.
    toolbar.reloadDisplayedItems();
    EXPECT_EQ(toolbar.displayedItemSet(), nullptr);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(toolbar.defaultItemIdentifiers(*toolbar.toolbar()).isEmpty());
    // The lookup goes to the displayed set, so the grid item is not found although the first set
    // still holds it.
    EXPECT_EQ(toolbar.itemForIdentifier(*toolbar.toolbar(), QStringLiteral("grid"), true), nullptr);
}

TEST(DynamicToolbar, AnItemAddedBeforeAnySetIsDropped)
{
    DynamicToolbar toolbar;
    // A toolbar made without an identifier gets a generated one, of which only the length is
    // checked.
    EXPECT_EQ(toolbar.toolbar()->identifier().size(), 36);
    // There is no set yet to append to, so the item is lost, and the set added next stays empty.
    toolbar.addItem(QStringLiteral("orphan"));
    toolbar.addItemSet([] { return true; });
    toolbar.reloadDisplayedItems();
    EXPECT_TRUE(toolbar.toolbar()->itemIdentifiers().isEmpty());
    EXPECT_TRUE(toolbar.displayedItemSet()->items.empty());
}

TEST(DynamicToolbarBuilders, FollowTheirRules)
{
    DynamicToolbar toolbar;
    const auto set = toolbar.addItemSet([] { return true; });
    int settingsCalls = 0;
    toolbar.addImageGroup([&settingsCalls](DynamicToolbarItem::ButtonGroupSettings& settings) {
        ++settingsCalls;
        EXPECT_FALSE(settings.identifier.has_value());
        // The unknown name in the middle gets no segment, which leaves two of three. The titles
        // are not filtered along with the images, so three labels remain.
        settings.imageNames = QStringList{QStringLiteral("chevron.backward"), QStringLiteral("no.such.image"), QStringLiteral("chevron.forward")};
        settings.titles = QStringList{QStringLiteral("Back"), QStringLiteral("Missing"), QStringLiteral("Forward")};
        settings.selectedIndex = 1;
    });
    // The settings closure has already run when the builder returns, so it may capture locals by
    // reference.
    EXPECT_EQ(settingsCalls, 1);
    // Items are found by the order of the add calls in this test: image group 0, menu 1, search
    // field 2, image button 3, title group 4.
    const auto group = std::dynamic_pointer_cast<platform::ToolbarItemGroup>(set->items[0]->item);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->control()->segmentCount(), 2);
    EXPECT_EQ(group->labels()->size(), 3);
    EXPECT_EQ(group->identifier().size(), 36);
    // An image group does not apply a selected index.
    EXPECT_EQ(group->selectedIndex(), -1);

    QMenu menu;
    toolbar.addMenuButton([&menu](DynamicToolbarItem::MenuButtonSettings& settings) {
        settings.identifier = QStringLiteral("sort");
        settings.imageName = QStringLiteral("arrow.up.arrow.down");
        settings.menu = &menu;
        settings.showsIndicator = false;
    });
    const auto menuItem = std::dynamic_pointer_cast<platform::MenuToolbarItem>(set->items[1]->item);
    ASSERT_NE(menuItem, nullptr);
    // A menu button gets a generated identifier even when the settings name one, so it cannot be
    // looked up as "sort".
    EXPECT_NE(menuItem->identifier(), QStringLiteral("sort"));
    EXPECT_EQ(menuItem->identifier().size(), 36);
    EXPECT_EQ(menuItem->menu(), &menu);
    EXPECT_FALSE(menuItem->showsIndicator());

    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Search frames"));
    // The builder uses the field it is given and returns that same one, but clears its placeholder
    // text.
    QLineEdit* made = toolbar.addSearchField([field](DynamicToolbarItem::SearchFieldSettings& settings) { settings.searchField = field; });
    EXPECT_EQ(made, field);
    EXPECT_TRUE(field->placeholderText().isEmpty());

    QToolButton* button = toolbar.addImageButton([](DynamicToolbarItem::ImageButtonSettings& settings) { settings.imageName = QStringLiteral("no.such.image"); });
    // An unknown image still gives a button, only without an icon.
    EXPECT_TRUE(button->icon().isNull());
    EXPECT_EQ(set->items[3]->identifier().size(), 36);

    toolbar.addTitleGroup([](DynamicToolbarItem::ButtonGroupSettings& settings) {
        settings.titles = QStringList{QStringLiteral("List"), QStringLiteral("Grid")};
        settings.selectedIndex = 1;
    });
    const auto titles = std::dynamic_pointer_cast<platform::ToolbarItemGroup>(set->items[4]->item);
    EXPECT_EQ(titles->control()->segmentCount(), 2);
    EXPECT_EQ(titles->control()->label(1), QStringLiteral("Grid"));
    // A title group applies the selected index, unlike the image group above.
    EXPECT_EQ(titles->selectedIndex(), 1);
}

} // namespace
