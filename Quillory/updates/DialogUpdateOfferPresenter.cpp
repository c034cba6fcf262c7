/*
 * Shows update outcomes in modal message boxes over the active window. Each call builds its box on
 * the stack, fills it through one shared helper and blocks in exec() until the user closes it.
 * Only the offer has a result to hand back; the two reports just wait to be dismissed.
 */
#include "Quillory/updates/DialogUpdateOfferPresenter.h"

#include "Quillory/release/KitBundle.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace quillory {

namespace {

// A box over the active window with the kit's message and informative text.
void prepare(QMessageBox& box, QMessageBox::Icon icon, const QString& messageKey, const QString& informativeText)
{
    box.setIcon(icon);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(KitBundle::localized(messageKey));
    box.setInformativeText(informativeText);
}

} // namespace

bool DialogUpdateOfferPresenter::offerDownloadPage(const QString& version, const QUrl& page)
{
    QMessageBox box(QApplication::activeWindow());
    // Both values go in through one arg call, so a "%2" inside the version text is not taken for
    // the host's place.
    prepare(box, QMessageBox::Information, QStringLiteral("UpdateAvailableMessageText"),
        KitBundle::localized(QStringLiteral("UpdateAvailableInformativeText")).arg(version, page.host()));
    QPushButton* open = box.addButton(KitBundle::localized(QStringLiteral("UpdateAvailableOpenButtonTitle")), QMessageBox::AcceptRole);
    box.addButton(KitBundle::localized(QStringLiteral("UpdateAvailableLaterButtonTitle")), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.exec();
    // Closing the box with Escape counts as the reject button, so only a press of the open button
    // gives true.
    return box.clickedButton() == static_cast<QAbstractButton*>(open);
}

void DialogUpdateOfferPresenter::reportUpToDate()
{
    QMessageBox box(QApplication::activeWindow());
    prepare(box, QMessageBox::Information, QStringLiteral("UpdateUpToDateMessageText"), KitBundle::localized(QStringLiteral("UpdateUpToDateInformativeText")));
    box.exec();
}

void DialogUpdateOfferPresenter::reportFailure(const QString& reason)
{
    QMessageBox box(QApplication::activeWindow());
    prepare(box, QMessageBox::Warning, QStringLiteral("UpdateCheckFailedMessageText"), reason);
    box.exec();
}

} // namespace quillory
