#include "Vellora/app/profiles/ProfileNameTableCellView.h"

#include "Vellora/app/profiles/ProfileWindowController.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/profiles/Profile.h"

#include <QtCore/QSignalBlocker>

#include <limits>

namespace vellora {

ProfileNameTableCellView::ProfileNameTableCellView(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QString::fromLatin1(cellIdentifier));
    setAccessibleName(TextLocalizer::localize(QStringLiteral("ProfileNameFieldTitle")));
    // Names come from files too; a rename never cuts what the user did not delete.
    setMaxLength(std::numeric_limits<int>::max());
    // Any change but our own showing of the stored name is the user's, typed or set by a screen reader.
    connect(this, &QLineEdit::textChanged, this, [this] {
        shouldSaveChanges = true;
        // Set without the keyboard, no end of editing follows.
        if (!window() || window()->focusWidget() != this)
            commitNameChange();
    });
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
    const QString name = shownProfile->name();
    {
        const QSignalBlocker showingTheStoredName(this);
        setText(name.trimmed().isEmpty() ? TextLocalizer::localize(QStringLiteral("ProfileUntitled")) : name);
    }
    shouldSaveChanges = false;
}

void ProfileNameTableCellView::revertNameChange()
{
    shouldSaveChanges = false;
    updateContent();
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
