#pragma once

#include "Corvane/controls/DynamicTouchBar.h"
#include "Quillory/windows/DesktopPopUpWindowController.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <map>

namespace quillory {

// The sheet that shows what a message would carry as system information: the
// system facts, the recent log and the preferences text. It only shows what
// it is given and closes itself.
class DesktopSystemInfoWindowController : public DesktopPopUpWindowController {
    Q_OBJECT

public:
    DesktopSystemInfoWindowController();

    QTableWidget* infoTableView = nullptr;
    QPushButton* closeButton = nullptr;
    corvane::DynamicTouchBar dynamicTouchBar;

    const std::map<QString, QString>& systemInformation() const { return facts; }
    void setSystemInformation(std::map<QString, QString> information);
    const QString& consoleInformation() const { return console; }
    void setConsoleInformation(QString information);
    const QString& preferencesInformation() const { return preferences; }
    void setPreferencesInformation(QString information);
    // Whether the two texts may be edited; false unless set.
    bool isEditable() const { return editable; }
    void setIsEditable(bool isEditable);

public Q_SLOTS:
    // Ends the sheet with OK; nothing when the window is not a sheet.
    void closeSheet();

private:
    std::map<QString, QString> facts;
    QString console;
    QString preferences;
    bool editable = false;
    QPlainTextEdit* consoleTextView = nullptr;
    QPlainTextEdit* preferencesTextView = nullptr;
};

} // namespace quillory
