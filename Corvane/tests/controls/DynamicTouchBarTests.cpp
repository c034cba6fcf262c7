/*
 * Checks how a touch bar built from sets of items decides what to show. Each test adds a set with
 * a condition and then the items that belong to it; where display matters it calls
 * reloadDisplayedItems, after which the default identifiers and displayedItemSet hold the outcome.
 * The builder calls return the widget they made, so a test can compare it with the view of an item
 * looked up later by identifier. The button tests need no reload, as they look only at the
 * returned button.
 */
#include "Corvane/controls/DynamicTouchBar.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

using corvane::DynamicTouchBar;
using corvane::DynamicTouchBarItem;
using corvane::DynamicTouchBarItemButtonSettings;

// Receives a button's action. The action is given as a method name, so send has to be invokable
// through Qt's meta-object system, and Q_OBJECT in a source file is what makes the .moc include at
// the end necessary.
class Target : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void send(QObject* sender) { senders.push_back(sender); }
    std::vector<QObject*> senders;
};

TEST(DynamicTouchBar, WithEveryTestFalseNothingIsShownOrUpdated)
{
    DynamicTouchBar touchBar;
    int updates = 0;
    touchBar.addItemSet([] { return false; });
    touchBar.addViewItem([] { return new QLabel; }, std::function<void(DynamicTouchBarItem&, QLabel&)>([&updates](DynamicTouchBarItem&, QLabel&) { ++updates; }));
    EXPECT_EQ(touchBar.touchBar().delegate(), &touchBar);
    touchBar.reloadDisplayedItems();
    EXPECT_TRUE(touchBar.touchBar().defaultItemIdentifiers().isEmpty());
    EXPECT_EQ(touchBar.displayedItemSet(), nullptr);
    EXPECT_EQ(updates, 0);
}

TEST(DynamicTouchBar, OnlyTheFirstTrueSetIsTestedAndShown)
{
    DynamicTouchBar touchBar;
    int secondTests = 0;
    touchBar.addItemSet([] { return true; });
    QLabel* first = touchBar.addViewItem([] { return new QLabel(QStringLiteral("first")); });
    QLabel* second = touchBar.addViewItem([] { return new QLabel(QStringLiteral("second")); });
    // This condition would be true as well. A counter of 0 after the reload shows that the search
    // stops at the first match.
    touchBar.addItemSet([&secondTests] {
        ++secondTests;
        return true;
    });
    touchBar.addViewItem([] { return new QLabel; });
    touchBar.reloadDisplayedItems();
    EXPECT_EQ(secondTests, 0);
    const QStringList identifiers = touchBar.touchBar().defaultItemIdentifiers();
    ASSERT_EQ(identifiers.size(), 2);
    // Items made by the same closure still get identifiers of their own.
    EXPECT_NE(identifiers[0], identifiers[1]);
    EXPECT_EQ(identifiers[0].size(), 36);
    // Both lookups must give the very widget the builder returned, not another one made by running
    // the closure again.
    EXPECT_EQ(touchBar.touchBar().itemForIdentifier(identifiers[0])->view(), first);
    EXPECT_EQ(touchBar.makeItem(identifiers[1])->view(), second);
    EXPECT_EQ(touchBar.makeItem(QStringLiteral("unknown")), nullptr);
}

TEST(DynamicTouchBar, AnItemRemovedInItsUpdateLeavesTheBarButIsStillMade)
{
    DynamicTouchBar touchBar;
    touchBar.addItemSet([] { return true; });
    touchBar.addItem(QStringLiteral("flexibleSpace"));
    QToolButton* button = touchBar.addButton([](DynamicTouchBarItemButtonSettings& settings) { settings.title = QStringLiteral("Continue"); },
        [](DynamicTouchBarItem& item, QToolButton&) { item.removedFromBar = true; });
    // The button's update runs within this call and sets removedFromBar, so the identifiers have
    // to be collected after the updates: the set has two items, but one identifier is left.
    touchBar.reloadDisplayedItems();
    EXPECT_EQ(touchBar.touchBar().defaultItemIdentifiers(), QStringList{QStringLiteral("flexibleSpace")});
    const auto& items = touchBar.displayedItemSet()->items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(touchBar.makeItem(items[1]->identifier())->view(), button);
    // The space belongs to the set, yet there is no item to make for it, so the answer is null as
    // for an unknown identifier.
    EXPECT_EQ(touchBar.makeItem(QStringLiteral("flexibleSpace")), nullptr);
}

TEST(DynamicTouchBar, TheButtonBuilderAppliesItsSettings)
{
    DynamicTouchBar touchBar;
    touchBar.addItemSet([] { return true; });
    // A size without an image name has no effect: there is no icon, and iconSize keeps its former
    // value.
    QToolButton* plain = touchBar.addButton([](DynamicTouchBarItemButtonSettings& settings) { settings.imageSize = QSize(40, 40); });
    EXPECT_TRUE(plain->text().isEmpty());
    EXPECT_TRUE(plain->icon().isNull());
    EXPECT_NE(plain->iconSize(), QSize(40, 40));
    EXPECT_EQ(plain->palette().color(QPalette::ButtonText), QApplication::palette().color(QPalette::ButtonText));

    QToolButton* styled = touchBar.addButton([](DynamicTouchBarItemButtonSettings& settings) {
        settings.title = QStringLiteral("Send");
        settings.imageName = QStringLiteral("play");
        settings.imageSize = QSize(22, 22);
        settings.imagePosition = platform::ControlImagePosition::imageOnly;
        settings.tintColor = QColor(Qt::red);
        settings.bezelColor = QColor(Qt::blue);
        settings.minimumWidth = 159.5;
    });
    // The title is kept as the button's text although imageOnly selects a style that draws the
    // icon alone.
    EXPECT_EQ(styled->text(), QStringLiteral("Send"));
    EXPECT_FALSE(styled->icon().isNull());
    EXPECT_EQ(styled->iconSize(), QSize(22, 22));
    EXPECT_EQ(styled->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(styled->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_EQ(styled->palette().color(QPalette::Button), QColor(Qt::blue));
    // Widget widths are whole pixels. Cutting off the fraction of 159.5 would give 159, less than
    // the minimum asked for.
    EXPECT_EQ(styled->minimumWidth(), 160);
}

TEST(DynamicTouchBar, AButtonSendsItsActionToItsTarget)
{
    DynamicTouchBar touchBar;
    touchBar.addItemSet([] { return true; });
    Target target;
    QToolButton* button = touchBar.addButton([&target](DynamicTouchBarItemButtonSettings& settings) {
        settings.action = QByteArrayLiteral("send");
        settings.target = &target;
    });
    button->click();
    ASSERT_EQ(target.senders.size(), 1u);
    EXPECT_EQ(target.senders[0], button);
}

} // namespace

#include "DynamicTouchBarTests.moc"
