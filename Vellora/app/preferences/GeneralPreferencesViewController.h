#pragma once

#include "Corvane/controls/DynamicTouchBar.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Tolvane/PreferencePanel.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

class QCheckBox;

namespace vellora {

// The General page of the preferences: whether an export replaces existing
// files, and whether a sound plays when an export ends. It follows every
// write of these two settings, wherever it is made, while it lives.
class GeneralPreferencesViewController : public QObject, public tolvane::PreferencePanel {
    Q_OBJECT

public:
    GeneralPreferencesViewController();
    ~GeneralPreferencesViewController() override;

    QWidget* view() const override { return panelView; }
    QString preferenceIdentifier() const override { return QStringLiteral("GeneralPreferencesPanelID"); }
    QString preferenceTitle() const override;
    std::optional<QIcon> preferenceIcon() const override;
    QString preferenceToolTip() const override;

    QCheckBox* overwriteFilesRadioButton() const { return overwriteFiles; }
    QCheckBox* playSoundEffectRadioButton() const { return playSoundEffect; }
    corvane::DynamicTouchBar& dynamicTouchBar() { return touchBar; }

    // Closes the window of the page.
    Q_INVOKABLE void close(QObject* sender);

private:
    void reloadInterface();
    void userDefaultsDidSetKey(const platform::Notification& notification);
    void storeOverwriteFiles();
    void storePlaySoundEffect();

    QPointer<QWidget> panelView;
    QCheckBox* overwriteFiles;
    QCheckBox* playSoundEffect;
    corvane::DynamicTouchBar touchBar;
    std::optional<platform::NotificationCenter::ObserverToken> userDefaultsDidSetKeySubscriber;
};

} // namespace vellora
