/*
 * Checks how alerts are shown and answered: as a sheet on a window, as a modal run, and through a
 * scripted presenter standing in for the shared one. A sheet hands its answer to a callback, a
 * modal run returns it. Since a modal run blocks its caller, those tests queue the click with a
 * zero timer before they start it. Long and marked-up texts are checked on a message box that is
 * built but not run.
 */
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/MessageBoxAlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/Sheet.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/WindowGrab.h"

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

platform::Alert quitAlert()
{
    platform::Alert alert;
    alert.messageText = QStringLiteral("2 documents are still exporting.");
    alert.informativeText = QStringLiteral("Quitting now stops their exports.");
    // The order decides the answers: Cancel, at index 0, is alertFirstButton and the default
    // button; Quit, at index 1, is alertSecondButton.
    alert.buttonTitles = {QStringLiteral("Cancel"), QStringLiteral("Quit")};
    return alert;
}

// Needs the exact text, and gives null when no button of the box carries it.
QAbstractButton* buttonTitled(QMessageBox& box, const QString& title)
{
    for (auto* button : box.buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

TEST(MessageBoxAlertPresenter, ASheetAnswersWithTheClickedButtonsPosition)
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("AlertParent"));
    window.resize(520, 320);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto alert = quitAlert();
    QListWidget accessory;
    accessory.addItems({QStringLiteral("frames 1.jpg"), QStringLiteral("frames 2.jpg")});
    accessory.setFixedSize(300, 80);
    // The list lives on this test's stack and is only lent to the alert. A box that kept it as a
    // child would delete it along with itself, which the parent check at the end rules out.
    alert.accessoryView = &accessory;
    std::optional<int> response;
    platform::AlertPresenter::shared().beginSheet(alert, &window, [&response](int answer) { response = answer; });

    auto* box = qobject_cast<QMessageBox*>(platform::Sheet::attachedSheet(&window));
    ASSERT_NE(box, nullptr);
    box->setObjectName(QStringLiteral("Alert"));
    EXPECT_EQ(box->text(), alert.messageText);
    EXPECT_EQ(box->informativeText(), alert.informativeText);
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), buttonTitled(*box, QStringLiteral("Cancel")));
    vellora_testing::saveWindowGrab(box, QStringLiteral("sheet-with-accessory"));

    buttonTitled(*box, QStringLiteral("Quit"))->click();
    // Checked straight after the click, with no event loop in between: the callback has to run
    // within the click.
    EXPECT_EQ(response, platform::ModalResponse::alertSecondButton);
    // The accessory view belongs to the caller and outlives the alert.
    EXPECT_EQ(accessory.parentWidget(), nullptr);
    EXPECT_EQ(accessory.count(), 2);
}

TEST(MessageBoxAlertPresenter, AModalRunAnswersTheChosenButtonOrAbort)
{
    platform::MessageBoxAlertPresenter presenter;
    // Fires once the event loop inside runModal turns. It has to be queued first, because the call
    // returns only after the box has been answered.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        buttonTitled(*box, QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(presenter.runModal(quitAlert()), platform::ModalResponse::alertFirstButton);

    // Escape counts as the Cancel button and so gives its position. The reject() in the next run
    // closes the dialog with no button clicked, which gives abort instead.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(presenter.runModal(quitAlert()), platform::ModalResponse::alertFirstButton);
    QTimer::singleShot(0, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    EXPECT_EQ(presenter.runModal(quitAlert()), platform::ModalResponse::abort);

    // Without a window a sheet runs modally and still calls back.
    std::optional<int> response;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        buttonTitled(*box, QStringLiteral("Quit"))->click();
    });
    // With no window to attach to, the call blocks until the queued click, so the response is
    // already set on the next line.
    presenter.beginSheet(quitAlert(), nullptr, [&response](int answer) { response = answer; });
    EXPECT_EQ(response, platform::ModalResponse::alertSecondButton);
}

TEST(MessageBoxAlertPresenter, TextsAreShownAsWrittenAndALongOneByItsStartAndEnd)
{
    // Flags of four code units each after one letter: half of the bound falls inside a flag.
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");
    // In code units this is 1 + 300000 × 4 + 25 = 1200026. The expected start keeps 1 + 249 × 4 =
    // 997 of them and the end 243 × 4 + 25 = 997; one more whole flag on either side would make
    // 1001.
    const QString flags = QStringLiteral("x") + flag.repeated(300000) + QStringLiteral(" Do you want to continue?");
    const QString markup = QStringLiteral("2.0<a href=\"http://evil.example/x\">Click here</a> <b>now</b>");
    const struct {
        const char* name;
        QString written;
        // What the alert's labels show; empty: the text as written.
        QString start;
        QString end;
    } cases[] = {
        {"markup", markup, QString(), QString()},
        {"a long text", flags, QStringLiteral("x") + flag.repeated(249), flag.repeated(243) + QStringLiteral(" Do you want to continue?")},
    };
    for (const auto& entry : cases) {
        platform::Alert alert = quitAlert();
        alert.messageText = entry.written;
        alert.informativeText = entry.written;
        std::unique_ptr<QMessageBox> box(platform::MessageBoxAlertPresenter::makeMessageBox(alert, nullptr));
        // The unique_ptr owns the box, so closing it must not delete it as well.
        box->setAttribute(Qt::WA_DeleteOnClose, false);
        const QString ellipsis(QChar(0x2026));
        const QString shown = entry.start.isEmpty() ? entry.written : entry.start + ellipsis + entry.end;
        // Object names that QMessageBox itself gives to its two labels; the null check reports a
        // Qt that names them differently.
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            const auto* label = box->findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(label, nullptr) << name;
            // QLabel::text() returns the string as it was set even when it is rendered as rich
            // text, so only the format shows that the tags appear as plain characters.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << entry.name << ", " << name;
            EXPECT_EQ(label->text(), shown) << entry.name << ", " << name;
        }
        box->setObjectName(QStringLiteral("Alert"));
        vellora_testing::saveWindowGrab(box.get(), QString::fromLatin1(entry.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        EXPECT_LE(box->height(), box->screen()->availableSize().height()) << entry.name << ": the buttons stay on the screen";
    }
}

TEST(AlertPresenter, ATestPresenterStandsInWhileItLives)
{
    QWidget window;
    {
        // Replaces the shared presenter until this block ends; the check after the block expects
        // the message box presenter back.
        vellora_testing::ScriptedAlertPresenter alerts;
        // The one scripted answer goes to the sheet. The modal run after it finds none left and is
        // expected to give the first button.
        alerts.answer(platform::ModalResponse::alertSecondButton);
        std::optional<int> response;
        platform::AlertPresenter::shared().beginSheet(quitAlert(), &window, [&response](int answer) { response = answer; });
        EXPECT_EQ(response, platform::ModalResponse::alertSecondButton);
        EXPECT_EQ(platform::AlertPresenter::shared().runModal(quitAlert()), platform::ModalResponse::alertFirstButton);
        // Stops the test here if an alert was not recorded, as the lines below index both entries.
        ASSERT_EQ(alerts.shown().size(), 2u);
        EXPECT_TRUE(alerts.shown()[0].asSheet);
        EXPECT_EQ(alerts.shown()[0].window, &window);
        EXPECT_EQ(alerts.shown()[1].alert.buttonTitles, quitAlert().buttonTitles);
    }
    EXPECT_NE(dynamic_cast<platform::MessageBoxAlertPresenter*>(&platform::AlertPresenter::shared()), nullptr);
}

} // namespace
