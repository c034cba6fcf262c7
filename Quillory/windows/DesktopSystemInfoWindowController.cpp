/*
 * Builds a dialog with three pages, a table of facts and two texts, and fills them through
 * setters. Each setter keeps what it is given and shows it at once, so the getters return the
 * value last set, not what is typed into a page. The close button and the touch bar item are both
 * meant to end the sheet through closeSheet.
 */
#include "Quillory/windows/DesktopSystemInfoWindowController.h"

#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/Sheet.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Corvane/controls/TableHelpers.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace quillory {

// The window is made as a QDialog because closeSheet casts it back to one; another window type
// here would break that cast.
DesktopSystemInfoWindowController::DesktopSystemInfoWindowController() : DesktopPopUpWindowController(new QDialog)
{
    QWidget* sheet = window();
    sheet->setObjectName(QStringLiteral("DesktopSystemInfoWindow"));
    sheet->setWindowTitle(LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowTitle")));
    sheet->resize(560, 420);

    infoTableView = new QTableWidget(0, 2);
    infoTableView->setHorizontalHeaderLabels({LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowFactColumn")),
        LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowValueColumn"))});
    // The value column takes whatever width the fact column's 160 pixels leave.
    infoTableView->horizontalHeader()->setStretchLastSection(true);
    infoTableView->verticalHeader()->hide();
    infoTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Ctrl+Tab goes on to the sheet's other pages.
    corvane::leaveByTab(*infoTableView);
    infoTableView->setColumnWidth(0, 160);
    consoleTextView = new QPlainTextEdit;
    consoleTextView->setReadOnly(true);
    // An empty console text is a log that could not be read (no journal) or held nothing.
    consoleTextView->setPlaceholderText(LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowNoConsoleLog")));
    preferencesTextView = new QPlainTextEdit;
    preferencesTextView->setReadOnly(true);

    // The pages are created without a parent; the tab widget adopts them and the sheet's layout
    // adopts the tab widget, so all of them are deleted with the sheet.
    auto* tabs = new QTabWidget;
    tabs->addTab(infoTableView, LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowSystemLabel")));
    tabs->addTab(consoleTextView, LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowConsoleLabel")));
    tabs->addTab(preferencesTextView, LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowPreferencesLabel")));

    closeButton = new QPushButton(LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowCloseButton")));
    // As the dialog's default button, Close also answers the Return key.
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &DesktopSystemInfoWindowController::closeSheet);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    dynamicTouchBar.addItemSet([] { return true; });
    dynamicTouchBar.addItem(QStringLiteral("flexibleSpace"));
    dynamicTouchBar.addButton([](corvane::DynamicTouchBarItemButtonSettings& settings) {
        settings.title = LocalizerDumbClass::localized(QStringLiteral("SystemInfoWindowCloseTouchButton"));
        // The action names the slot as text, which the compiler does not check, so renaming
        // closeSheet means changing this too.
        settings.action = QByteArrayLiteral("closeSheet");
        settings.minimumWidth = 160;
    });
    dynamicTouchBar.reloadDisplayedItems();
}

// Affects the two texts only; the table keeps its edit triggers off. Edits stay in the views and
// are not copied back to console or preferences.
void DesktopSystemInfoWindowController::setIsEditable(bool isEditable)
{
    editable = isEditable;
    consoleTextView->setReadOnly(!editable);
    preferencesTextView->setReadOnly(!editable);
}

void DesktopSystemInfoWindowController::setSystemInformation(std::map<QString, QString> information)
{
    facts = std::move(information);
    // The rows must exist before setItem can fill them. A shorter set of facts than before also
    // drops the surplus rows here.
    infoTableView->setRowCount(int(facts.size()));
    int row = 0;
    // The map is ordered by label, so the rows come out sorted whatever order the facts were
    // gathered in.
    for (const auto& [label, value] : facts) {
        // The table owns its items and deletes the one a cell held before, so a repeated call
        // leaks nothing.
        infoTableView->setItem(row, 0, new QTableWidgetItem(label));
        infoTableView->setItem(row, 1, new QTableWidgetItem(value));
        ++row;
    }
    // Heights are measured from the contents, so this follows the filling of the rows.
    infoTableView->resizeRowsToContents();
}

void DesktopSystemInfoWindowController::setConsoleInformation(QString information)
{
    console = std::move(information);
    // Replaces the whole text, including anything typed while the page was editable.
    consoleTextView->setPlainText(console);
}

void DesktopSystemInfoWindowController::setPreferencesInformation(QString information)
{
    preferences = std::move(information);
    preferencesTextView->setPlainText(preferences);
}

void DesktopSystemInfoWindowController::closeSheet()
{
    if (platform::Sheet::isSheet(window()))
        platform::Sheet::end(static_cast<QDialog*>(window()), platform::ModalResponse::ok);
}

} // namespace quillory
