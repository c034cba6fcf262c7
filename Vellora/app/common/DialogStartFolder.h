#pragma once

#include "Corvane/foundation/defaults/OptionalUserDefaultsKey.h"
#include "Corvane/foundation/defaults/URLUDC.h"

#include <QtCore/QUrl>

#include <optional>

class QFileDialog;

namespace vellora {

// Where the application's folder and file dialogs open: where the user last
// chose in that dialog, while that folder is still there, else the user's
// Pictures folder, else home; never the folder the process started in.
class DialogStartFolder {
public:
    static QUrl startFolder(const std::optional<QUrl>& lastChosen);

    // Opens `dialog` at the start folder of the one kept under `lastChosen`
    // in the standard settings, and keeps there, when the user chooses, the
    // folder that holds the choice: the file's folder, or for a folder
    // chooser the chosen folder's parent, so that the next one starts beside it.
    static void follow(QFileDialog& dialog, const corvane::OptionalUserDefaultsKey<corvane::URLUDC>& lastChosen);
};

} // namespace vellora
