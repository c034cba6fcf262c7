#include "Vellora/app/profiles/ProfileNameTableCellView.h"

#include "Vellora/app/profiles/ProfileWindowController.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/profiles/Profile.h"

namespace vellora {

ProfileNameTableCellView::ProfileNameTableCellView(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QString::fromLatin1(cellIdentifier));
    setAccessibleName(TextLocalizer::localize(QStringLiteral("ProfileNameFieldTitle")));
    connect(this, &QLineEdit::textEdited, this, [this] { shouldSaveChanges = true; });
    connect(this, &QLineEdit::editingFinished, this, &ProfileNameTableCellView::commitNameChange);
}

void ProfileNameTableCellView::setObjectValue(std::shared_ptr<Profile> profile)
{
    shownProfile = std::move(profile);
    updateContent();
}

void ProfileNameTableCellView::updateContent()
{
    if (!shownProfile)
        return;
    shouldSaveChanges = false;
    const QString name = shownProfile->name();
    setText(name.trimmed().isEmpty() ? TextLocalizer::localize(QStringLiteral("ProfileUntitled")) : name);
}

void ProfileNameTableCellView::commitNameChange()
{
    if (!shouldSaveChanges)
        return;
    shouldSaveChanges = false;
    if (!shownProfile)
        return;
    // A name is kept as typed, spaces included; a blank one is stored empty.
    shownProfile->setName(text().trimmed().isEmpty() ? QString() : text());
    if (controller)
        controller->saveProfiles();
}

void ProfileNameTableCellView::deruvNameField()
{
    if (window())
        setFocus(Qt::OtherFocusReason);
}

} // namespace vellora
