#include "Corvane/controls/Appearance.h"
#include "Corvane/controls/MenuHelpers.h"

#include <QtWidgets/QProgressBar>
#include <gtest/gtest.h>

using corvane::Appearance;

TEST(MenuHelpers, ItemsAreAddedTaggedAndRemovedOnlyWhenAsked)
{
    QMenu menu;
    int chosen = 0;
    QAction* item = corvane::addItem(menu, "Website", [&] { ++chosen; });
    EXPECT_EQ(menu.actions().size(), 1);
    EXPECT_TRUE(item->shortcut().isEmpty());
    item->trigger();
    EXPECT_EQ(chosen, 1);

    corvane::removeIf(*item, false);
    EXPECT_EQ(menu.actions().size(), 1);
    corvane::removeIf(*item, true);
    EXPECT_TRUE(menu.actions().isEmpty());
    corvane::removeIf(*item, true);

    std::unique_ptr<QAction> tagged(corvane::makeMenuItem("Tagged", 7));
    EXPECT_EQ(tagged->data().toInt(), 7);
    EXPECT_EQ(tagged->text(), "Tagged");
}

TEST(Appearance, OnlyTheDarkLooksAreDark)
{
    EXPECT_TRUE(Appearance::darkAqua()->isDark());
    EXPECT_TRUE(Appearance::vibrantDark()->isDark());
    EXPECT_FALSE(Appearance::aqua()->isDark());
    EXPECT_FALSE(Appearance::vibrantLight()->isDark());
    EXPECT_FALSE(Appearance{"somethingElse"}.isDark());
}

TEST(ProgressIndicator, AnimatingIsTheBusyLook)
{
    QProgressBar indicator;
    corvane::setAnimating(indicator, true);
    EXPECT_EQ(indicator.maximum(), 0);
    corvane::setAnimating(indicator, false);
    EXPECT_EQ(indicator.maximum(), 1);
    EXPECT_EQ(indicator.value(), 0);
}
