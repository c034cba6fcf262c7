/*
 * Checks the menu helpers, the named appearances and the progress indicator helper through the
 * plain Qt state they leave behind: a menu's actions, a widget's palette and a progress bar's
 * range. The application appearance is shared by the whole process, so the test that sets it
 * leaves its last choice in force.
 */
#include "Corvane/controls/Appearance.h"
#include "Corvane/controls/MenuHelpers.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QWidget>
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
    // The item has already left the menu, and a second removal must change nothing. Removing
    // therefore detaches the action without deleting it, as the pointer is used again.
    corvane::removeIf(*item, true);

    // The action belongs to no menu, so the test owns it. Its tag travels in data().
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
    // A name outside the known ones counts as light.
    EXPECT_FALSE(Appearance{"somethingElse"}.isDark());
}

TEST(Appearance, TheRunningLookIsTheOneSetAndWidgetsFollowIt)
{
    // The same window lives through the whole loop, so it has to pick up each new palette while it
    // exists.
    QWidget window;
    for (const auto& appearance : {Appearance::aqua(), Appearance::darkAqua(), Appearance::vibrantDark(), Appearance::vibrantLight()}) {
        SCOPED_TRACE(appearance->name.toStdString());
        Appearance::setApplicationAppearance(*appearance);
        QCoreApplication::processEvents();
        EXPECT_EQ(Appearance::application().isDark(), appearance->isDark());
        EXPECT_EQ(Appearance::effective(window).isDark(), appearance->isDark());
        // Lightness runs from 0 to 255, so 128 splits dark backgrounds from light ones.
        EXPECT_EQ(window.palette().color(QPalette::Window).lightness() < 128, appearance->isDark());
    }
    // A widget with a palette of its own keeps its own look.
    QPalette light = window.palette();
    // A colour set on the widget itself wins over the application palette, so white stays when the
    // application turns dark.
    light.setColor(QPalette::Window, Qt::white);
    window.setPalette(light);
    Appearance::setApplicationAppearance(*Appearance::darkAqua());
    EXPECT_FALSE(Appearance::effective(window).isDark());
    EXPECT_TRUE(Appearance::application().isDark());
}

TEST(ProgressIndicator, AnimatingIsTheBusyLook)
{
    QProgressBar indicator;
    corvane::setAnimating(indicator, true);
    // Minimum and maximum both at 0 is how QProgressBar shows a busy state without a known length.
    EXPECT_EQ(indicator.maximum(), 0);
    corvane::setAnimating(indicator, false);
    // A range of 0 to 1 at value 0 leaves a still, empty bar.
    EXPECT_EQ(indicator.maximum(), 1);
    EXPECT_EQ(indicator.value(), 0);
}
