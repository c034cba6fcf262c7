#pragma once

#include "Corvane/controls/DynamicTouchBar.h"
#include "Quillory/windows/DesktopPopUpWindowController.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

namespace quillory {

class DesktopMarketingInterfaceController;

// The acknowledgements sheet of the about window: the marketing manager's
// references text, shown in the text colour of the current look whatever
// colours the document names.
class DesktopReferencesWindowController : public DesktopPopUpWindowController {
    Q_OBJECT

public:
    DesktopReferencesWindowController();

    QTextBrowser* referencesTextView = nullptr;
    QPushButton* referencesButton = nullptr;
    // Set by the about window before every showing.
    DesktopMarketingInterfaceController* interfaceController = nullptr;
    corvane::DynamicTouchBar dynamicTouchBar;

    // Puts the current references text in; empty without a controller or a text.
    void reloadInterface();

public Q_SLOTS:
    // Ends the sheet with OK; nothing when the window is not a sheet.
    void closeSheet();
};

} // namespace quillory
