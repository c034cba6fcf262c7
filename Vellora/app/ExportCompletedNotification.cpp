/*
 * Builds the localized notice that an export has finished, tagged with its document's identifier,
 * and hands it to the notification center the caller supplies.
 */
#include "Vellora/app/ExportCompletedNotification.h"

#include "Vellora/app/Document.h"
#include "Vellora/model/TextLocalizer.h"

#include "Platform/desktop/UserNotificationCenter.h"

#include <QtCore/QUuid>

namespace vellora {

platform::UserNotificationRequest ExportCompletedNotification::request(const Document& document)
{
    platform::UserNotificationRequest request;
    // A fresh UUID per call keeps requests distinct, even for two exports of one document.
    request.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.title = TextLocalizer::localize(QStringLiteral("CompletedExportUserNoteTitle"));
    request.body = TextLocalizer::localize(QStringLiteral("CompletedExportUserNoteInformativeText"));
    // Carries the document's identifier, not a pointer to it.
    request.userInfo.insert(QString::fromLatin1(documentIdentifierKey), document.identifier());
    return request;
}

void ExportCompletedNotification::post(const Document& document, platform::UserNotificationCenter& center)
{
    center.add(request(document));
}

} // namespace vellora
