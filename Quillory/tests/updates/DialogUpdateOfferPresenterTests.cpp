#include "Quillory/tests/support/ScreenGrab.h"
#include "Quillory/updates/DialogUpdateOfferPresenter.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

using namespace quillory;

namespace {

// Once the presenter's box is up: saves its picture and presses the button
// whose title is `buttonTitle`.
void answerBox(const QString& grabName, const QString& buttonTitle, QString* shownText)
{
    QTimer::singleShot(50, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *shownText = box->text() + QLatin1Char('\n') + box->informativeText();
        quillory_testing::saveGrab(*box, grabName);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == buttonTitle) {
                button->click();
                return;
            }
        }
        box->reject();
    });
}

} // namespace

TEST(DialogUpdateOfferPresenterTests, TheOfferNamesTheVersionAndTheSiteAndAnswersTheUsersChoice)
{
    DialogUpdateOfferPresenter presenter;
    const QUrl page(QStringLiteral("https://orvalent.example/vellora/1.5"));
    QString shown;
    answerBox(QStringLiteral("kit-update-offer"), QStringLiteral("Open Download Page"), &shown);
    EXPECT_TRUE(presenter.offerDownloadPage(QStringLiteral("1.5.0"), page));
    EXPECT_TRUE(shown.contains(QLatin1String("1.5.0")));
    EXPECT_TRUE(shown.contains(QLatin1String("orvalent.example")));

    answerBox(QStringLiteral("kit-update-offer-later"), QStringLiteral("Later"), &shown);
    EXPECT_FALSE(presenter.offerDownloadPage(QStringLiteral("1.5.0"), page));

    answerBox(QStringLiteral("kit-update-up-to-date"), QStringLiteral("OK"), &shown);
    presenter.reportUpToDate();
    EXPECT_TRUE(shown.contains(QLatin1String("up to date")));

    answerBox(QStringLiteral("kit-update-failed"), QStringLiteral("OK"), &shown);
    presenter.reportFailure(QStringLiteral("The update feed could not be read."));
    EXPECT_TRUE(shown.contains(QLatin1String("could not be read")));
}
