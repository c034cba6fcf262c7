#include "Quillory/updates/DialogUpdateOfferPresenter.h"

#include "Quillory/release/KitBundle.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace quillory {

bool DialogUpdateOfferPresenter::offerDownloadPage(const QString& version, const QUrl& page)
{
    QMessageBox box(QMessageBox::Information, KitBundle::localized(QStringLiteral("UpdateAvailableMessageText")),
        KitBundle::localized(QStringLiteral("UpdateAvailableInformativeText")).arg(version, page.host()), QMessageBox::NoButton,
        QApplication::activeWindow());
    QPushButton* open = box.addButton(KitBundle::localized(QStringLiteral("UpdateAvailableOpenButtonTitle")), QMessageBox::AcceptRole);
    box.addButton(KitBundle::localized(QStringLiteral("UpdateAvailableLaterButtonTitle")), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(open);
}

void DialogUpdateOfferPresenter::reportUpToDate()
{
    QMessageBox::information(QApplication::activeWindow(), KitBundle::localized(QStringLiteral("UpdateUpToDateMessageText")),
        KitBundle::localized(QStringLiteral("UpdateUpToDateInformativeText")));
}

void DialogUpdateOfferPresenter::reportFailure(const QString& reason)
{
    QMessageBox::warning(QApplication::activeWindow(), KitBundle::localized(QStringLiteral("UpdateCheckFailedMessageText")), reason);
}

} // namespace quillory
