#include "Corvane/controls/AlertHelpers.h"
#include "Corvane/controls/StringsAlert.h"
#include "testing/EventLoop.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

using corvane::StringsAlert;

TEST(StringsAlert, TheListAppearsWithTheStringsAndEveryAssignmentReloadsIt)
{
    StringsAlert alert;
    EXPECT_EQ(alert.accessoryView(), nullptr);
    alert.setText("Some frames could not be read.");
    alert.setStrings(QStringList{"IMG_0001.CR2", "IMG_0002.CR2", "IMG_0003.CR2"});
    QTableView* table = alert.tableView();
    EXPECT_EQ(alert.accessoryView(), table);
    EXPECT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(table->model()->index(1, 0).data().toString(), "IMG_0002.CR2");
    EXPECT_EQ(alert.tableWidth(), 300);
    EXPECT_EQ(alert.tableHeight(), 80);
    EXPECT_EQ(alert.columnWidth(), 300);
    EXPECT_TRUE(table->alternatingRowColors());
    EXPECT_TRUE(table->horizontalHeader()->isHidden());

    alert.setStrings(std::nullopt);
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_EQ(alert.accessoryView(), table);
}

TEST(StringsAlert, SizesChangeOneAtATimeAndRowsOutsideGiveNothing)
{
    StringsAlert alert;
    alert.setTableWidth(400);
    EXPECT_EQ(alert.tableHeight(), 80);
    alert.setTableHeight(200);
    EXPECT_EQ(alert.tableWidth(), 400);
    alert.setColumnWidth(120);
    EXPECT_EQ(alert.columnWidth(), 120);
    EXPECT_EQ(alert.tableWidth(), 400);

    alert.setStrings(QStringList{"a", "b"});
    EXPECT_EQ(alert.objectValue(0), QString("a"));
    EXPECT_EQ(alert.objectValue(-1), std::nullopt);
    EXPECT_EQ(alert.objectValue(2), std::nullopt);
}

TEST(StringsAlert, TheListStaysWhenTheMessageChangesAfterwards)
{
    StringsAlert alert;
    alert.setStrings(QStringList{"a"});
    alert.setInformativeText("Later text rebuilds the message box.");
    QTimer::singleShot(0, &alert, [&] { alert.done(0); });
    alert.exec();
    EXPECT_GE(alert.layout()->indexOf(alert.accessoryView()), 0);
    EXPECT_TRUE(alert.accessoryView()->isVisible() || !alert.isVisible());
}

TEST(SafeBeginSheetModal, WithoutAWindowRunsModallyThenCallsTheCompletion)
{
    QMessageBox alert;
    alert.setText("No window");
    std::vector<int> results;
    QTimer::singleShot(0, &alert, [&] { alert.done(7); });
    corvane::safeBeginSheetModal(alert, nullptr, [&](int result) { results.push_back(result); });
    EXPECT_EQ(results, std::vector<int>{7});

    // Without a completion nothing is called afterwards.
    QTimer::singleShot(0, &alert, [&] { alert.done(3); });
    corvane::safeBeginSheetModal(alert, nullptr);
    EXPECT_EQ(results, std::vector<int>{7});
}

TEST(SafeBeginSheetModal, WithAWindowShowsASheetAndCallsTheCompletionWhenItEnds)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    auto* alert = new QMessageBox(&window);
    std::vector<int> results;
    corvane::safeBeginSheetModal(*alert, &window, [&](int result) { results.push_back(result); });
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(results.empty());
    alert->done(5);
    EXPECT_EQ(results, std::vector<int>{5});
    alert->open();
    alert->done(6);
    EXPECT_EQ(results, std::vector<int>{5});
}
