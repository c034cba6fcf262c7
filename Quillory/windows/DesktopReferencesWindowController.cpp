/*
 * Shows the marketing manager's references as rich text in a dialog, with a close button and a
 * touch bar twin of it. The constructor builds the widgets and fills them once, but setting
 * interfaceController afterwards changes nothing on screen until reloadInterface() runs again.
 * Both buttons lead to closeSheet(), which ends the dialog only while it is up as a sheet.
 */
#include "Quillory/windows/DesktopReferencesWindowController.h"

#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/Sheet.h"
#include "Quillory/marketing/DesktopMarketingInterfaceController.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/LocalizerDumbClass.h"

#include <QtGui/QTextCursor>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace quillory {

DesktopReferencesWindowController::DesktopReferencesWindowController() : DesktopPopUpWindowController(new QDialog)
{
    QWidget* sheet = window();
    sheet->setObjectName(QStringLiteral("DesktopReferencesWindow"));
    sheet->setWindowTitle(LocalizerDumbClass::localized(QStringLiteral("ReferencesWindowTitle")));
    sheet->resize(520, 440);
    referencesTextView = new QTextBrowser;
    referencesTextView->setOpenLinks(false);
    referencesButton = new QPushButton(LocalizerDumbClass::localized(QStringLiteral("ReferencesWindowCloseButton")));
    // The window is a QDialog, so Qt itself presses this button on Return; the base class leaves
    // dialogs out of its own key handling.
    referencesButton->setDefault(true);
    connect(referencesButton, &QPushButton::clicked, this, &DesktopReferencesWindowController::closeSheet);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(referencesButton);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(referencesTextView);
    layout->addLayout(buttons);

    dynamicTouchBar.addItemSet([] { return true; });
    dynamicTouchBar.addItem(QStringLiteral("flexibleSpace"));
    dynamicTouchBar.addButton([](corvane::DynamicTouchBarItemButtonSettings& settings) {
        settings.title = LocalizerDumbClass::localized(QStringLiteral("ReferencesWindowCloseTouchButton"));
        // The slot is named as text, so the compiler will not notice if closeSheet() is renamed
        // without changing this string.
        settings.action = QByteArrayLiteral("closeSheet");
        settings.minimumWidth = 160;
    });
    reloadInterface();
}

void DesktopReferencesWindowController::reloadInterface()
{
    std::optional<QString> references;
    if (interfaceController)
        references = interfaceController->marketingManager().marketingReferences();
    referencesTextView->setHtml(references.value_or(QString()));
    // The document's own colours give way to the text colour; fonts and
    // paragraph styles stay.
    QTextCharFormat colour;
    // The colour is written into the text itself, so a later palette change shows only after
    // another reload.
    colour.setForeground(referencesTextView->palette().color(QPalette::Text));
    QTextCursor all(referencesTextView->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(colour);
    dynamicTouchBar.reloadDisplayedItems();
}

void DesktopReferencesWindowController::closeSheet()
{
    // The cast relies on the constructor having handed the base class a QDialog.
    if (platform::Sheet::isSheet(window()))
        platform::Sheet::end(static_cast<QDialog*>(window()), platform::ModalResponse::ok);
}

} // namespace quillory
