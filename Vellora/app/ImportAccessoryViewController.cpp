/*
 * Builds a row of import controls and keeps it in step with the standard user defaults in both
 * directions. A user's edit goes through changeOption, which stores all three values and then
 * calls onChange. A defaults notification about one of the three keys goes to reloadInterface,
 * which fills the controls again from what is stored.
 */
#include "Vellora/app/ImportAccessoryViewController.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/model/FilenameFilterMethod.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/UserEdits.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

namespace vellora {

ImportAccessoryViewController::ImportAccessoryViewController(QObject* parent)
    : QObject(parent)
{
    // Made without a parent, so this object must delete it unless a panel adopts it. The QPointer
    // turns null if the panel deletes it first.
    accessory = new QWidget;
    accessory->setObjectName(QStringLiteral("importAccessory"));
    recursive = new QCheckBox(TextLocalizer::localize(QStringLiteral("ImportAccessoryUseRecursiveTitle")));
    method = new QComboBox;
    pattern = new QLineEdit;
    pattern->setPlaceholderText(TextLocalizer::localize(QStringLiteral("ImportAccessoryPatternPlaceholder")));
    // One item per method in the cases' order, tagged with the case's position.
    int position = 0;
    for (const FilenameFilterMethod filterMethod : FilenameFilterMethod::allCases())
        method->addItem(filterMethod.localizedDescription(), position++);
    nameControl(recursive, QStringLiteral("import.recursive"), recursive->text());
    nameControl(method, QStringLiteral("import.matchingMethod"), TextLocalizer::localize(QStringLiteral("ImportAccessoryMatchingMethodTitle")));
    nameControl(pattern, QStringLiteral("import.matchingPattern"), pattern->placeholderText());

    // Adding the controls to this layout makes them children of the accessory, so they are deleted
    // with it.
    auto* layout = new QHBoxLayout(accessory);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(recursive);
    layout->addSpacing(12);
    layout->addWidget(method);
    layout->addWidget(pattern, 1);

    corvane::onUserToggle(*recursive, *this, [this] { changeOption(); });
    // QComboBox::activated comes only from a user's choice, so the setCurrentIndex call in
    // reloadInterface does not lead back into storing.
    connect(method, &QComboBox::activated, this, [this] { changeOption(); });
    corvane::onUserTextChange(*pattern, *this, [this] { changeOption(); });

    userDefaultsDidSetKeySubscriber = platform::NotificationCenter::defaultCenter().addObserver(
        corvane::TypedUserDefaults::didSetKeyNotification(), &platform::UserDefaults::standard(),
        [this](const platform::Notification& notification) { userDefaultsDidSetKey(notification); });
    reloadInterface();
}

ImportAccessoryViewController::~ImportAccessoryViewController()
{
    // The observer captures a bare this pointer, so it must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(*userDefaultsDidSetKeySubscriber);
    // A view never placed in a panel is still ours.
    if (accessory && !accessory->parent())
        delete accessory.data();
}

void ImportAccessoryViewController::reloadInterface()
{
    // Once a panel has deleted the accessory, the three control pointers dangle; a defaults
    // notification can still arrive here.
    if (!accessory)
        return;
    const auto defaults = SettingsKeys::standardDefaults();
    const FilenameFilterMethod stored = defaults[SettingsKeys::preferredImportMatchingMethod()];
    const bool filters = stored != FilenameFilterMethod::noFiltering;
    corvane::showChecked(*recursive, defaults[SettingsKeys::prefersUseRecursiveImports()]);
    // Finds the item by its position tag, so a case's numeric value must equal its place in
    // allCases(). With no match the index is -1, which storeImportOptions reads as no filtering.
    method->setCurrentIndex(method->findData(static_cast<int>(static_cast<FilenameFilterMethod::Case>(stored))));
    corvane::showText(*pattern, filters ? defaults[SettingsKeys::preferredImportMatchingPattern()] : QString());
    pattern->setEnabled(filters);
}

void ImportAccessoryViewController::storeImportOptions()
{
    // A write below can trigger reloadInterface, which puts stored values back into the controls.
    // If the method were read after recursion was written, a newly chosen method could already
    // have been replaced by the old one.
    const bool searchesSubfolders = recursive->isChecked();
    const QString typed = pattern->text();
    const auto cases = FilenameFilterMethod::allCases();
    const int position = method->currentIndex() >= 0 ? method->currentData().toInt() : -1;
    // The tag indexes allCases() only within its bounds: with four cases, 0 to 3 pick a case,
    // while -1 or 4 gives noFiltering.
    const FilenameFilterMethod chosen
        = position >= 0 && position < static_cast<int>(cases.size()) ? cases[static_cast<std::size_t>(position)] : FilenameFilterMethod(FilenameFilterMethod::noFiltering);

    const auto defaults = SettingsKeys::standardDefaults();
    defaults.set(SettingsKeys::prefersUseRecursiveImports(), searchesSubfolders);
    defaults.set(SettingsKeys::preferredImportMatchingMethod(), chosen);
    defaults.set(SettingsKeys::preferredImportMatchingPattern(), typed);
}

void ImportAccessoryViewController::changeOption()
{
    // Stored before the callback, so that onChange finds the new values in the defaults.
    storeImportOptions();
    if (onChange)
        onChange();
}

void ImportAccessoryViewController::userDefaultsDidSetKey(const platform::Notification& notification)
{
    if (corvane::TypedUserDefaults::note(notification, SettingsKeys::prefersUseRecursiveImports(),
            SettingsKeys::preferredImportMatchingMethod(), SettingsKeys::preferredImportMatchingPattern()))
        reloadInterface();
}

} // namespace vellora
