#pragma once

#include "Platform/foundation/NotificationCenter.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace vellora {

// The import options shown below the folder chooser of the import panel:
// whether sub-folders are searched, how file names are filtered and the
// filter's pattern. The options live in the standard user defaults: a change
// of a control is written at once, and a change written elsewhere (another
// window's panel) is shown at once. Main thread only.
class ImportAccessoryViewController : public QObject {
    Q_OBJECT

public:
    explicit ImportAccessoryViewController(QObject* parent = nullptr);
    ~ImportAccessoryViewController() override;

    // The accessory; the panel that shows it owns it once it is placed in a layout.
    QWidget* view() const { return accessory; }
    QCheckBox* useRecursiveRadioButton() const { return recursive; }
    QComboBox* matchingMethodPopUpButton() const { return method; }
    QLineEdit* matchingPatternTextField() const { return pattern; }

    // Called after each change the view writes.
    std::function<void()> onChange;

    // Shows the three stored options; the pattern field is empty and disabled
    // while nothing is filtered.
    void reloadInterface();
    // Reads all three controls first, then writes recursion, method and
    // pattern, so that the view ends showing what was written.
    void storeImportOptions();

private:
    void changeOption();
    void userDefaultsDidSetKey(const platform::Notification& notification);

    QPointer<QWidget> accessory;
    QCheckBox* recursive = nullptr;
    QComboBox* method = nullptr;
    QLineEdit* pattern = nullptr;
    std::optional<platform::NotificationCenter::ObserverToken> userDefaultsDidSetKeySubscriber;
};

} // namespace vellora
