/*
 * Builds a page with two checkboxes and keeps them in step with two stored settings. A toggle by
 * the user writes the box's state to the standard defaults. Each write there posts a notification,
 * and the observer registered in the constructor answers it by showing the stored value, so
 * changes made elsewhere reach the page too. The defaults hold the truth; the page has no copy
 * beyond the state of its boxes.
 */
#include "Vellora/app/preferences/GeneralPreferencesViewController.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/SymbolOrNamedImage.h"
#include "Corvane/controls/UserEdits.h"
#include "Platform/foundation/UserDefaults.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

// The label is returned without a parent, so the caller has to add it to a layout that will own
// it.
QLabel* preferencesHeader(const char* key)
{
    auto* label = new QLabel(TextLocalizer::localize(key));
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

} // namespace

GeneralPreferencesViewController::GeneralPreferencesViewController()
    : panelView(new QWidget)
    , overwriteFiles(new QCheckBox(TextLocalizer::localize("GeneralPreferencesOverwriteFiles")))
    , playSoundEffect(new QCheckBox(TextLocalizer::localize("GeneralPreferencesPlaySoundEffect")))
{
    panelView->setObjectName(QStringLiteral("generalPreferences"));
    nameControl(overwriteFiles, QStringLiteral("preferences.overwriteFiles"), overwriteFiles->text());
    nameControl(playSoundEffect, QStringLiteral("preferences.playSoundEffect"), playSoundEffect->text());
    // Being installed on panelView, the layout makes that widget the parent of whatever is added,
    // so deleting panelView also deletes the headers and both checkboxes.
    auto* layout = new QVBoxLayout(panelView);
    layout->setContentsMargins(28, 24, 28, 28);
    layout->setSpacing(8);
    layout->addWidget(preferencesHeader("GeneralPreferencesExportHeader"));
    layout->addWidget(overwriteFiles);
    layout->addSpacing(14);
    layout->addWidget(preferencesHeader("GeneralPreferencesSoundHeader"));
    layout->addWidget(playSoundEffect);
    // The width is at least 440 while the height stays as hinted: a hint of 380 by 200 gives 440
    // by 200. It has to follow the last addWidget, or the hint would miss a row.
    panelView->setFixedSize(panelView->sizeHint().expandedTo(QSize(440, 0)));

    corvane::onUserToggle(*overwriteFiles, *this, [this] { storeOverwriteFiles(); });
    corvane::onUserToggle(*playSoundEffect, *this, [this] { storePlaySoundEffect(); });

    touchBar.addItemSet([] { return true; });
    touchBar.addItem(QStringLiteral("flexibleSpace"));
    touchBar.addButton([this](auto& settings) {
        settings.title = TextLocalizer::localize("GeneralPreferencesCloseTouchBar");
        settings.minimumWidth = 160;
        // This text names the invokable close(QObject*) of the target set below, so renaming that
        // method means changing it here too.
        settings.action = QByteArray("close");
        settings.target = this;
    });

    userDefaultsDidSetKeySubscriber = platform::NotificationCenter::defaultCenter().addObserver(
        corvane::TypedUserDefaults::didSetKeyNotification(), &platform::UserDefaults::standard(),
        [this](const platform::Notification& notification) { userDefaultsDidSetKey(notification); });
    // The boxes are created unchecked and show the stored settings only from this call on.
    reloadInterface();
}

GeneralPreferencesViewController::~GeneralPreferencesViewController()
{
    // The constructor always sets the token, so it can be dereferenced here. The observer captures
    // this and must not outlive it.
    platform::NotificationCenter::defaultCenter().removeObserver(*userDefaultsDidSetKeySubscriber);
    // The pointer is null if the widget was already deleted, for instance by a parent, and the
    // delete then does nothing.
    delete panelView.data();
}

QString GeneralPreferencesViewController::preferenceTitle() const
{
    return TextLocalizer::localize("GeneralPreferencesTitle");
}

std::optional<QIcon> GeneralPreferencesViewController::preferenceIcon() const
{
    return corvane::symbolOrNamedImage(QStringLiteral("gearshape"));
}

QString GeneralPreferencesViewController::preferenceToolTip() const
{
    return TextLocalizer::localize("GeneralPreferencesToolTip");
}

void GeneralPreferencesViewController::close(QObject*)
{
    // A page that was never placed in another widget is its own window, and then closes itself.
    if (panelView && panelView->window())
        panelView->window()->close();
}

void GeneralPreferencesViewController::reloadInterface()
{
    const auto defaults = SettingsKeys::standardDefaults();
    corvane::showChecked(*overwriteFiles, defaults[SettingsKeys::prefersOverwriteFiles()]);
    corvane::showChecked(*playSoundEffect, defaults[SettingsKeys::prefersPlaySoundEffect()]);
    touchBar.reloadDisplayedItems();
}

// Reads the value back from the defaults instead of taking it from the notification. A
// notification about another key changes neither box.
void GeneralPreferencesViewController::userDefaultsDidSetKey(const platform::Notification& notification)
{
    const auto defaults = SettingsKeys::standardDefaults();
    if (corvane::TypedUserDefaults::note(notification, SettingsKeys::prefersOverwriteFiles()))
        corvane::showChecked(*overwriteFiles, defaults[SettingsKeys::prefersOverwriteFiles()]);
    else if (corvane::TypedUserDefaults::note(notification, SettingsKeys::prefersPlaySoundEffect()))
        corvane::showChecked(*playSoundEffect, defaults[SettingsKeys::prefersPlaySoundEffect()]);
}

void GeneralPreferencesViewController::storeOverwriteFiles()
{
    SettingsKeys::standardDefaults().set(SettingsKeys::prefersOverwriteFiles(), overwriteFiles->isChecked());
}

void GeneralPreferencesViewController::storePlaySoundEffect()
{
    SettingsKeys::standardDefaults().set(SettingsKeys::prefersPlaySoundEffect(), playSoundEffect->isChecked());
}

} // namespace vellora
