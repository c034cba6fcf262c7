/*
 * Checks two toolbars whose contents are fixed: one lists nothing but a flexible space, the other
 * has a left, a centre and a right slot with flexible spaces between them. Both answer the
 * questions about identifiers and items themselves, so the tests call those methods directly and
 * pass the toolbar as its own argument. The divided toolbar is also placed in a window, where its
 * slots are filled, grabbed as a picture and checked for visibility.
 */
#include "Corvane/controls/DividedToolbar.h"
#include "Corvane/controls/EmptyToolbar.h"
#include "Corvane/tests/controls/FlexibleSpace.h"
#include "testing/WindowGrab.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(EmptyToolbar, HoldsOnlyAFlexibleSpaceAndMakesAFreshItemForAnyIdentifier)
{
    corvane::EmptyToolbar toolbar;
    EXPECT_EQ(toolbar.identifier(), QStringLiteral("EmptyToolbar"));
    EXPECT_FALSE(toolbar.allowsUserCustomization());
    EXPECT_FALSE(toolbar.showsBaselineSeparator());
    EXPECT_EQ(toolbar.displayMode(), platform::ToolbarDisplayMode::iconOnly);
    EXPECT_EQ(toolbar.itemIdentifiers(), QStringList{flexibleSpace});
    EXPECT_EQ(toolbar.defaultItemIdentifiers(toolbar), QStringList{flexibleSpace});
    EXPECT_EQ(toolbar.allowedItemIdentifiers(toolbar), QStringList{flexibleSpace});
    const auto once = toolbar.itemForIdentifier(toolbar, QStringLiteral("Anything"), true);
    const auto twice = toolbar.itemForIdentifier(toolbar, QStringLiteral("Anything"), true);
    ASSERT_NE(once, nullptr);
    // Both items are held at the same time, so a reused address can't make two items look like
    // one.
    EXPECT_NE(once, twice);
    EXPECT_EQ(once->identifier(), QStringLiteral("Anything"));
    EXPECT_EQ(once->view(), nullptr);
}

TEST(DividedToolbar, ShowsItsThreeSlotsWhateverTheFlagsSay)
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("DividedToolbarWindow"));
    auto* toolbar = new corvane::DividedToolbar;
    // Switched off before the toolbar joins the window; the centre slot must be visible at the end
    // all the same.
    toolbar->showCenterItemView = false;
    // The window takes ownership of the toolbar, as it does of the central label, so neither is
    // deleted here.
    window.addToolBar(toolbar);
    window.setCentralWidget(new QLabel(QStringLiteral("Content")));
    window.resize(480, 160);
    for (QWidget* slot : {toolbar->leftItemView(), toolbar->centerItemView(), toolbar->rightItemView()}) {
        EXPECT_EQ(slot->size(), QSize(80, 32));
        // The layout belongs to the slot, and adding the label makes it the slot's child, so both
        // are freed with it.
        auto* layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(slot == toolbar->leftItemView() ? QStringLiteral("Left") : slot == toolbar->centerItemView() ? QStringLiteral("Centre") : QStringLiteral("Right")));
    }

    const QStringList expected{QStringLiteral("LeftToolbarItem"), flexibleSpace, QStringLiteral("CenterToolbarItem"), flexibleSpace, QStringLiteral("RightToolbarItem")};
    EXPECT_EQ(toolbar->identifier(), QStringLiteral("DividedToolbar"));
    EXPECT_EQ(toolbar->itemIdentifiers(), expected);
    EXPECT_EQ(toolbar->allowedItemIdentifiers(*toolbar), expected);
    // Asking again gives the same item, whereas the empty toolbar makes a new one for each
    // request.
    EXPECT_EQ(toolbar->leftToolbarItem(), toolbar->leftToolbarItem());
    EXPECT_EQ(toolbar->itemForIdentifier(*toolbar, QStringLiteral("CenterToolbarItem"), true)->view(), toolbar->centerItemView());
    EXPECT_EQ(toolbar->itemForIdentifier(*toolbar, QStringLiteral("Other"), true), nullptr);
    // Nothing else here shows the window, and isVisible is false for a widget in a window not yet
    // shown, so the visibility check has to follow the grab.
    vellora_testing::saveWindowGrab(&window, QStringLiteral("three-slots"));
    EXPECT_TRUE(toolbar->centerItemView()->isVisible());
}

} // namespace
