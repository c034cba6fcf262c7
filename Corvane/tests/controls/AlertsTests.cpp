/*
 * Exercises an alert that carries a list of strings below its texts, and the helper that shows an
 * alert as a sheet or, when there is no window, modally. The list tests fill the alert through
 * setStrings and read it back through the table's model and the accessory view. The helper tests
 * collect each response in a vector, either by clicking a button of the real message box or by
 * letting a scripted presenter answer in place of a user.
 */
#include "Corvane/controls/AlertHelpers.h"
#include "Corvane/controls/StringsAlert.h"
#include "Platform/appkit/ModalResponse.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

using corvane::StringsAlert;
namespace ModalResponse = platform::ModalResponse;

TEST(StringsAlert, TheListAppearsWithTheStringsAndEveryAssignmentReloadsIt)
{
    StringsAlert alert;
    EXPECT_EQ(alert.alert.accessoryView, nullptr);
    alert.alert.messageText = "Some frames could not be read.";
    alert.setStrings(QStringList{"IMG_0001.CR2", "IMG_0002.CR2", "IMG_0003.CR2"});
    // This reference is used again after the second assignment, which shows that the table is
    // reloaded in place and not replaced.
    QTableView& table = alert.tableView();
    EXPECT_EQ(alert.alert.accessoryView, &table);
    EXPECT_EQ(table.model()->rowCount(), 3);
    EXPECT_EQ(table.model()->index(1, 0).data().toString(), "IMG_0002.CR2");
    EXPECT_EQ(alert.tableWidth(), 300);
    EXPECT_EQ(alert.tableHeight(), 80);
    EXPECT_EQ(alert.columnWidth(), 300);
    EXPECT_TRUE(table.alternatingRowColors());
    EXPECT_TRUE(table.horizontalHeader()->isHidden());

    // Passing no list empties the table but keeps it attached as the accessory view.
    alert.setStrings(std::nullopt);
    EXPECT_EQ(table.model()->rowCount(), 0);
    EXPECT_EQ(alert.alert.accessoryView, &table);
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
    // Three size changes alone have not attached the table to the alert.
    EXPECT_EQ(alert.alert.accessoryView, nullptr);

    alert.setStrings(QStringList{"a", "b"});
    EXPECT_EQ(alert.objectValue(0), QString("a"));
    // Two strings make rows 0 and 1 valid, so -1 and 2 are the nearest rows outside on either
    // side.
    EXPECT_EQ(alert.objectValue(-1), std::nullopt);
    EXPECT_EQ(alert.objectValue(2), std::nullopt);
}

TEST(StringsAlert, TheListIsShownUnderTheTextsAndOutlivesTheAlert)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    StringsAlert alert;
    alert.alert.messageText = "Missing frames";
    alert.setStrings(QStringList{"a", "b"});
    std::vector<int> responses;
    corvane::safeBeginSheetModal(alert.alert, &window, [&](int response) { responses.push_back(response); });
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    // window() climbs to the top-level widget, so this holds only if the table really sits inside
    // the message box.
    EXPECT_EQ(alert.tableView().window(), box);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_TRUE(alert.tableView().isVisible());
    box->buttons().front()->click();
    EXPECT_EQ(responses, std::vector<int>{ModalResponse::alertFirstButton});
    // The table has no parent once the alert is answered, so the box cannot delete it together
    // with its own children.
    EXPECT_EQ(alert.tableView().parentWidget(), nullptr);
}

TEST(SafeBeginSheetModal, WithoutAWindowRunsModallyAndATimerEndsIt)
{
    platform::Alert alert;
    alert.messageText = "No window";
    std::vector<int> responses;
    // The modal run blocks inside safeBeginSheetModal, so the click must be queued before the
    // call. The timer fires once the nested event loop is running.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->buttons().front()->click();
    });
    corvane::safeBeginSheetModal(alert, nullptr, [&](int response) { responses.push_back(response); });
    EXPECT_EQ(responses, std::vector<int>{ModalResponse::alertFirstButton});
}

TEST(SafeBeginSheetModal, ASheetWithAWindowAModalRunWithoutAndNoCompletionCallsNothing)
{
    vellora_testing::ScriptedAlertPresenter presenter;
    // Only one answer is scripted: the sheet takes it, and the modal run after it reports the
    // first button.
    presenter.answer(ModalResponse::alertSecondButton);
    QWidget window;
    platform::Alert alert;
    alert.messageText = "Profile file unreadable";
    std::vector<int> responses;
    corvane::safeBeginSheetModal(alert, &window, [&](int response) { responses.push_back(response); });
    corvane::safeBeginSheetModal(alert, nullptr, [&](int response) { responses.push_back(response); });
    // Without a completion the alert is still shown, as the third entry, but no response is added.
    corvane::safeBeginSheetModal(alert, nullptr);
    ASSERT_EQ(presenter.shown().size(), 3u);
    EXPECT_TRUE(presenter.shown()[0].asSheet);
    EXPECT_EQ(presenter.shown()[0].window, &window);
    EXPECT_FALSE(presenter.shown()[1].asSheet);
    EXPECT_EQ(presenter.shown()[1].alert.messageText, "Profile file unreadable");
    EXPECT_EQ(responses, (std::vector<int>{ModalResponse::alertSecondButton, ModalResponse::alertFirstButton}));
}
