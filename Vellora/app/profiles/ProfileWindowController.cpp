/*
 * Builds a sheet that lists the profiles of a shared manager beside the settings of the first
 * selected one, and runs the actions on them. Changes go one way: a click, drop or action changes
 * the manager, its notification comes back to profilesDidChange, and only there are the rows, the
 * settings and the controls brought up to date. The sheet keeps no list of its own, only the shown
 * profile and its entries. Files are read and written on a work pool, and results return to the
 * main thread, where guarded pointers tell whether the controller still lives.
 */
#include "Vellora/app/profiles/ProfileWindowController.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/common/DialogStartFolder.h"
#include "Vellora/app/profiles/MediumDateTimeText.h"
#include "Vellora/app/profiles/ProfileHeaderTableCellView.h"
#include "Vellora/app/profiles/ProfileNameDelegate.h"
#include "Vellora/app/profiles/ProfileNameTableCellView.h"
#include "Vellora/app/profiles/ProfilePropertyTableCellView.h"
#include "Vellora/app/profiles/ProfileTableView.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/profiles/Profile.h"
#include "Vellora/profiles/ProfileFile.h"
#include "Vellora/profiles/ProfileManager.h"

#include "Corvane/controls/AlertHelpers.h"
#include "Platform/appkit/Alert.h"
#include "Corvane/controls/EditionItemModel.h"
#include "Corvane/foundation/collections/SelectableArrayEdition.h"
#include "Platform/appkit/MenuButtonAccessible.h"
#include "Platform/appkit/RoutedAction.h"
#include "Corvane/foundation/dispatch/WeakTargetHandler.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/WorkPool.h"
#include "Corvane/controls/TableHelpers.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtCore/QThreadPool>
#include <QtCore/QUuid>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vellora {

namespace {

// Row heights in pixels. Both tables fix their row headers, so these default section sizes hold
// for each row whatever it contains.
constexpr int profileRowHeight = 24;
constexpr int contentRowHeight = 28;
// Names come from files too: past this many UTF-16 units a row shows, and a
// screen reader reads, only the start of a name, so no name holds the window
// however long it is. The profile and its rename keep it whole.
constexpr qsizetype shownNameLength = 1000;

// The alerts of work that fails, by the prefix of their texts' keys.
constexpr const char* saveErrorKey = "ProfileWindowSaveError";
// The failure tellers hold these prefixes as plain pointers until the work ends, so a prefix must
// be a string that lives as long as the program, as a literal does.
constexpr const char* importErrorKey = "ProfileWindowImportError";
constexpr const char* exportErrorKey = "ProfileWindowExportError";

// Builds the text keys from the prefix: "ProfileWindowImportError" gives
// "ProfileWindowImportErrorMessageText", "ProfileWindowImportErrorInformativeText" and
// "ProfileWindowImportErrorOKButton". A new prefix needs all three texts. The arguments fill the
// informative text only.
platform::Alert errorAlert(const char* keyPrefix, const std::vector<platform::FormatArgument>& arguments)
{
    const QString prefix = QString::fromLatin1(keyPrefix);
    platform::Alert alert;
    alert.messageText = TextLocalizer::localize(prefix + QStringLiteral("MessageText"));
    alert.informativeText = TextLocalizer::localize(prefix + QStringLiteral("InformativeText"), arguments);
    alert.buttonTitles = {TextLocalizer::localize(prefix + QStringLiteral("OKButton"))};
    return alert;
}

// Gives the name as it is up to the limit, else its start and an ellipsis. The result is for
// showing only; the model hands editors the whole name.
QString shownName(const QString& name)
{
    if (name.size() <= shownNameLength)
        return name;
    QString start = name.left(shownNameLength);
    // The cut may have split the last character: it goes, and the ellipsis tells the rest is not shown.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, start);
    // The last character goes whether the cut split it or not. A name of 1500 plain letters is cut
    // to 1000, steps back to 999 and ends as 1000 units with the ellipsis. When one character
    // fills the whole start, the boundary is 0 and the ellipsis stands alone.
    characters.toEnd();
    start.truncate(characters.toPreviousBoundary());
    return start + QChar(0x2026);
}

// A table and the placeholder shown over it while it is empty.
QWidget* withPlaceholder(QWidget* table, QLabel* placeholder)
{
    auto* container = new QWidget;
    auto* layout = new QGridLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both widgets share one grid cell, and the placeholder is added last so that it lies above
    // the table. Whether it shows is decided in refreshControls.
    layout->addWidget(table, 0, 0);
    layout->addWidget(placeholder, 0, 0, Qt::AlignCenter);
    // Without this the label would take the clicks meant for the table under it.
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette dimmed = placeholder->palette();
    dimmed.setColor(QPalette::WindowText, dimmed.color(QPalette::PlaceholderText));
    placeholder->setPalette(dimmed);
    return container;
}

// A file chooser shown as a sheet of `window`, in our own look on every desktop.
QFileDialog* makeFileSheet(QWidget* window, QFileDialog::AcceptMode mode, const char* promptKey)
{
    auto* dialog = new QFileDialog(window);
    // Qt wants this option set before the dialog's other properties, so it stays first.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    // An import must name one file that exists, while an export may name a new one.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("JSON (*.json)"));
    // Added to a typed name that has no suffix: "mine" becomes "mine.json".
    dialog->setDefaultSuffix(QStringLiteral("json"));
    dialog->setLabelText(QFileDialog::Accept, TextLocalizer::localize(promptKey));
    // The chooser deletes itself when it closes, so callers must not keep the pointer past that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

} // namespace

// Pairs each action's name with the method that does the work and the one that tells whether it
// may run. The bodies have names of their own, so the table can point at them though
// importProfiles and exportProfiles are overloaded. A new action needs a row here besides its name
// in Actions.
const ActionTable<ProfileWindowController>& ProfileWindowController::actions()
{
    using C = ProfileWindowController;
    static const ActionTable<C> table{
        {Actions::saveCurrentProfile, &C::saveCurrentProfileBody, &C::canSaveCurrentProfile},
        {Actions::renameSelectedProfile, &C::renameSelectedProfileBody, &C::canRenameSelectedProfile},
        {Actions::deleteSelectedProfile, &C::deleteSelectedProfileBody, &C::canDeleteSelectedProfile},
        {Actions::importProfiles, &C::importProfilesBody, &C::canImportProfiles},
        {Actions::exportProfiles, &C::exportProfilesBody, &C::canExportProfiles},
        {Actions::useProfile, &C::useProfileBody, &C::canUseProfile},
        {Actions::closeSheet, &C::closeSheetBody, &C::canCloseSheet},
    };
    return table;
}

ProfileWindowController::ProfileWindowController(ProfileManager& manager)
    : profileManager(manager)
{
    // The order matters: windowDidLoad connects and fills the widgets that buildWindow creates.
    buildWindow();
    windowDidLoad();
}

ProfileWindowController::~ProfileWindowController()
{
    // The observers go first, so no notification reaches the controller while its window is being
    // taken down.
    for (const auto& subscriber : {managerDidChangeProfilesSubscriber, profileDidChangeNameSubscriber})
        if (subscriber)
            platform::NotificationCenter::defaultCenter().removeObserver(*subscriber);
    // The pointer is guarded: if a parent window has already destroyed the dialog it is null, and
    // deleting null does nothing. The dialog's tables go with it here, before the model, which is
    // a child of this controller and is deleted after this body.
    delete sheetWindow;
}

// Creates the widgets and their layout without any rows. The dialog starts with no parent, and the
// destructor deletes it if nothing else has.
void ProfileWindowController::buildWindow()
{
    sheetWindow = new QDialog;
    sheetWindow->setObjectName(QStringLiteral("ProfileWindow"));
    sheetWindow->setWindowTitle(TextLocalizer::localize("ProfileWindowTitle"));
    sheetWindow->resize(680, 420);

    // The drag type names this window only, without telling anything about the process.
    profileTable = new ProfileTableView(
        QStringLiteral("com.orvalent.vellora.manager.profiles.table.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    nameControl(profileTable, QStringLiteral("profiles.list"), TextLocalizer::localize("ProfileWindowListTitle"));
    profileTable->horizontalHeader()->hide();
    profileTable->horizontalHeader()->setStretchLastSection(true);
    profileTable->verticalHeader()->hide();
    profileTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    profileTable->verticalHeader()->setDefaultSectionSize(profileRowHeight);
    profileTable->setShowGrid(false);
    profileTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    profileTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    profileTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    corvane::leaveByTab(*profileTable);
    // The delegate gets a way to look a profile up by row instead of a copy, so it finds what the
    // manager holds at the moment it asks.
    profileTable->setItemDelegate(new ProfileNameDelegate(
        this, [this](int row) { return profileManager.profiles().at(static_cast<std::size_t>(row)); }, profileTable));

    contentTable = new QTableWidget(0, 1);
    nameControl(contentTable, QStringLiteral("profiles.content"), TextLocalizer::localize("ProfileWindowContentTitle"));
    contentTable->horizontalHeader()->hide();
    contentTable->horizontalHeader()->setStretchLastSection(true);
    contentTable->verticalHeader()->hide();
    contentTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    contentTable->verticalHeader()->setDefaultSectionSize(contentRowHeight);
    contentTable->setShowGrid(false);
    // The settings are only for reading: with no selection, focus or editing, the keyboard stays
    // with the list and the buttons.
    contentTable->setSelectionMode(QAbstractItemView::NoSelection);
    contentTable->setFocusPolicy(Qt::NoFocus);
    contentTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    corvane::leaveByTab(*contentTable);

    noProfileTextField = new QLabel(TextLocalizer::localize("ProfileWindowNoProfileText"));
    noProfileTextField->setObjectName(QStringLiteral("profiles.noProfile"));
    noContentTextField = new QLabel(TextLocalizer::localize("ProfileWindowNoContentText"));
    noContentTextField->setObjectName(QStringLiteral("profiles.noContent"));

    platform::MenuButtonAccessible::install();
    editPopUpButton = new QPushButton;
    // Its menu before its title or anything else: the first ask for the accessible interface keeps what the button was then.
    auto* menu = new QMenu(editPopUpButton);
    editPopUpButton->setMenu(menu);
    editPopUpButton->setText(TextLocalizer::localize("ProfileWindowEditButton"));
    // Push buttons in a dialog are auto-default, and one that gets the focus takes over the Enter
    // key. Turned off here, so Enter still goes to the use button, the dialog's default.
    editPopUpButton->setAutoDefault(false);
    const std::pair<const char*, const char*> items[] = {
        {"ProfileWindowSaveMenuItem", Actions::saveCurrentProfile},
        {"ProfileWindowRenameMenuItem", Actions::renameSelectedProfile},
        {"ProfileWindowDeleteMenuItem", Actions::deleteSelectedProfile},
        {nullptr, nullptr},
        {"ProfileWindowImportMenuItem", Actions::importProfiles},
        {"ProfileWindowExportMenuItem", Actions::exportProfiles},
    };
    // An entry with a null title stands for a separator.
    for (const auto& [title, action] : items) {
        if (!title) {
            menu->addSeparator();
            continue;
        }
        auto* item = new platform::RoutedAction(TextLocalizer::localize(title), action, menu);
        item->setTarget(this);
        // The action's name makes the object name, such as "profiles.renameSelectedProfile", so
        // renaming an action changes this too.
        item->setObjectName(QStringLiteral("profiles.") + QString::fromLatin1(action));
        // An item chosen through its accessible action leaves the menu open unless it closes itself.
        connect(item, &QAction::triggered, menu, &QMenu::hide);
        menu->addAction(item);
    }
    platform::RoutedAction::validateBeforeShowing(menu);
    nameControl(editPopUpButton, QStringLiteral("profiles.edit"), editPopUpButton->text());

    closeButton = new QPushButton(TextLocalizer::localize("ProfileWindowCloseButton"));
    nameControl(closeButton, QStringLiteral("profiles.close"), closeButton->text());
    // Passes the button as the sender and takes the same way through the action table as a call by
    // name.
    connect(closeButton, &QPushButton::clicked, this, [this] { closeSheet(closeButton); });
    useProfileButton = new QPushButton(TextLocalizer::localize("ProfileWindowUseButton"));
    nameControl(useProfileButton, QStringLiteral("profiles.use"), useProfileButton->text());
    useProfileButton->setDefault(true);
    connect(useProfileButton, &QPushButton::clicked, this, [this] { useProfile(useProfileButton); });

    auto* layout = new QGridLayout(sheetWindow);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setHorizontalSpacing(12);
    layout->addWidget(withPlaceholder(profileTable, noProfileTextField), 0, 0);
    layout->addWidget(withPlaceholder(contentTable, noContentTextField), 0, 1);
    // The columns share the width 2 to 3. At the first width of 680, less 32 of margins and 12 of
    // spacing, 636 is left: about 254 for the list and 382 for the settings, as far as minimum
    // widths allow.
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(editPopUpButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    buttons->addWidget(useProfileButton);
    layout->addLayout(buttons, 1, 0, 1, 2);
}

// Ties the table to the manager, fills the settings for the first time and then subscribes to
// changes. The controls are refreshed last, since they depend on the entries and the touch bar set
// up before.
void ProfileWindowController::windowDidLoad()
{
    corvane::EditionItemModel::RowSource source;
    // Count and data are read from the manager at each ask, so the model holds no names that could
    // grow stale; it only has to be told when rows change.
    source.count = [this] { return static_cast<int>(profileManager.profiles().size()); };
    source.data = [this](int row, int, int role) -> QVariant {
        const auto& profile = profileManager.profiles().at(static_cast<std::size_t>(row));
        // An editor starts from the true name, uncut and possibly blank. The shown and spoken text
        // is shortened, and a name of nothing but white space is replaced by the untitled text.
        if (role == Qt::EditRole)
            return profile->name();
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return profile->name().trimmed().isEmpty() ? TextLocalizer::localize("ProfileUntitled") : shownName(profile->name());
        return {};
    };
    // Rows can be dragged but are not marked as drop targets; the table view handles drops itself
    // and reports them by rowsDropped.
    source.flags = [](int, int) {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    };
    profileModel = new corvane::EditionItemModel(source, profileManager.selection(), this);
    profileTable->setModel(profileModel);
    // Must follow setModel, which gives the view a fresh selection model of its own. In the other
    // order the view would lose the one that the model keeps in step with the manager.
    profileTable->setSelectionModel(profileModel->selectionModel());
    connect(profileModel->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ProfileWindowController::tableSelectionDidChange);
    connect(profileTable, &ProfileTableView::rowsDropped, this, &ProfileWindowController::rowsDropped);
    reloadContentEntries();
    setUpTouchBar();
    // Every edition is applied as it comes, in order, so the rows always match the list.
    managerDidChangeProfilesSubscriber = platform::NotificationCenter::defaultCenter().addObserver(
        ProfileManager::didChangeProfilesNotification(), &profileManager,
        corvane::weakTargetHandler(this, [](ProfileWindowController& controller, const platform::Notification& note) {
            controller.profilesDidChange(note);
        }));
    // A rename changes the profile the list holds, and the manager posts nothing for it.
    profileDidChangeNameSubscriber = platform::NotificationCenter::defaultCenter().addObserver(Profile::didChangeNameNotification(), nullptr,
        corvane::weakTargetHandler(this, [](ProfileWindowController& controller, const platform::Notification& note) {
            controller.profileNameDidChange(note);
        }));
    refreshControls();
}

void ProfileWindowController::beginSheet(QWidget* parentWindow, std::function<void(int)> completion)
{
    // The sheet begins first because the alerts about the store are shown over it.
    platform::Sheet::begin(sheetWindow, parentWindow, std::move(completion));
    showUnreportedStoreProblems();
}

void ProfileWindowController::showUnreportedStoreProblems()
{
    // What went wrong is known once the stored list has been read.
    profileManager.whenLoaded([controller = QPointer<ProfileWindowController>(this)] {
        // Loading may end after the controller is gone; then nothing is taken from the manager
        // here.
        if (controller)
            controller->showStoreProblems();
    });
}

void ProfileWindowController::showStoreProblems()
{
    // A list that could not be read at start is named to the user once, when a sheet first opens.
    const auto unstored = profileManager.takeUnreportedStoreFailure();
    // At most one alert shows. The failure to set the file aside is asked for only when there is
    // no file that was set aside. With both arguments, the kept file comes before the storing
    // failure, the order the text has to expect.
    if (const auto kept = profileManager.takeUnreportedSetAsideFile()) {
        if (unstored)
            showError("ProfileWindowUnstoredDamagedList", {*kept, *unstored});
        else
            showError("ProfileWindowDamagedList", {*kept});
    } else if (const auto failure = profileManager.takeUnreportedSetAsideFailure()) {
        showError("ProfileWindowUnkeptDamagedList", {*failure});
    }
}

void ProfileWindowController::setUpTouchBar()
{
    touchBar.addItemSet([] { return true; });
    touchBar.addItem(QStringLiteral("flexibleSpace"));
    // The closures hold a guarded pointer instead of `this`: once the controller is gone, the
    // targets are null and both buttons come out disabled.
    const QPointer<ProfileWindowController> guarded(this);
    touchBar.addButton(
        [guarded](corvane::DynamicTouchBarItemButtonSettings& settings) {
            settings.title = TextLocalizer::localize("ProfileWindowCloseTouchButton");
            settings.target = guarded.data();
            settings.action = QByteArray(Actions::closeSheet);
        },
        [guarded](corvane::DynamicTouchBarItem&, QToolButton& button) { button.setEnabled(!guarded.isNull()); });
    touchBar.addButton(
        [guarded](corvane::DynamicTouchBarItemButtonSettings& settings) {
            settings.title = TextLocalizer::localize("ProfileWindowUseProfileTouchButton");
            settings.target = guarded.data();
            settings.action = QByteArray(Actions::useProfile);
            settings.bezelColor = QPalette().color(QPalette::Highlight);
        },
        [guarded](corvane::DynamicTouchBarItem&, QToolButton& button) {
            // The pointer is tested first, as the manager is reached through the controller.
            button.setEnabled(guarded && guarded->profileManager.hasSelection());
        });
}

// Reads the entries as they stand, so after a change of selection reloadContentEntries has to run
// before it.
void ProfileWindowController::refreshControls()
{
    noProfileTextField->setVisible(!profileManager.hasProfiles());
    noContentTextField->setVisible(entries.empty());
    // With no profile selected there are no entries, so this also turns the button off for an
    // empty selection.
    useProfileButton->setEnabled(!entries.empty());
    touchBar.reloadDisplayedItems();
}

// Shows the settings of the first selected profile, or no rows when none is selected.
void ProfileWindowController::reloadContentEntries()
{
    const std::shared_ptr<Profile> profile = profileManager.firstSelectedProfile();
    // Profiles are compared by identity, so a notification that leaves the same one first does not
    // rebuild the cells, and its entries are not read again. At the start, with no profile, both
    // are null and 0 rows equal 0 entries, so it returns at once.
    if (profile == shownProfile && contentTable->rowCount() == static_cast<int>(entries.size()))
        return;
    entries = profile ? profile->keyValueEntries() : std::vector<KeyValueEntry>();
    // Sharing the profile keeps it alive while it is shown, even if the list drops it.
    shownProfile = profile;
    // Going down to zero first removes the old cell widgets and items together, so none is left
    // from the profile shown before.
    contentTable->setRowCount(0);
    contentTable->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < contentTable->rowCount(); ++row) {
        const KeyValueEntry& entry = entries[static_cast<std::size_t>(row)];
        QWidget* cell = nullptr;
        if (entry.kind() == KeyValueEntry::Kind::header) {
            auto* header = new ProfileHeaderTableCellView;
            header->setObjectValue(entry.key());
            cell = header;
        } else {
            auto* property = new ProfilePropertyTableCellView;
            property->setObjectValue(std::pair{entry.key(), entry.value()});
            cell = property;
        }
        // The table takes ownership of the cell and deletes it with its row.
        contentTable->setCellWidget(row, 0, cell);
        // Screen readers read the table's cells, which never see the widget drawn over them.
        auto* item = new QTableWidgetItem;
        // Only the accessible text is set: with no display text, the item draws nothing under the
        // widget.
        item->setData(Qt::AccessibleTextRole, cell->accessibleName());
        contentTable->setItem(row, 0, item);
    }
}

void ProfileWindowController::profilesDidChange(const platform::Notification& note)
{
    if (!ProfileManager::edition(note))
        return;
    // The model comes first, so that its rows match the manager before anything else reacts.
    // Selection signals it sends meanwhile are ignored by tableSelectionDidChange.
    profileModel->applyEdition(note);
    reloadContentEntries();
    refreshControls();
}

// Hears renames without regard to the sender, so it looks the sender up among the listed profiles
// and ignores one that is not there. The distance from the start is the row: a rename of the third
// profile replaces row 2.
void ProfileWindowController::profileNameDidChange(const platform::Notification& note)
{
    const auto& profiles = profileManager.profiles();
    const auto renamed = std::find_if(profiles.begin(), profiles.end(), [&](const auto& profile) { return profile.get() == note.sender; });
    if (renamed != profiles.end())
        profileModel->applyEdition(corvane::SelectableArrayEdition::replace(static_cast<int>(renamed - profiles.begin())));
}

void ProfileWindowController::tableSelectionDidChange()
{
    // A change that came from the manager must not be sent back to it as if the user had made it.
    if (profileModel->isApplyingEdition())
        return;
    platform::IndexSet rows;
    for (const QModelIndex& index : profileModel->selectionModel()->selectedRows())
        rows.insert(index.row());
    // An equal selection is not posted, which spares all open sheets a needless round. A real
    // change returns through profilesDidChange, and that is what updates the settings on the
    // right.
    if (rows != profileManager.selection())
        profileManager.postChange(profileManager.applySelection(rows));
}

void ProfileWindowController::rowsDropped(const platform::IndexSet& rows, int beforeRow)
{
    // A reorder is the user's work like any other: it is saved at once.
    profileManager.move(rows, beforeRow);
    saveProfiles();
}

void ProfileWindowController::saveProfiles()
{
    profileManager.save(tellingFailure(failureTeller(&ProfileWindowController::showSaveError, saveErrorKey)));
}

ProfileWindowController::FailureTeller ProfileWindowController::failureTeller(void (ProfileWindowController::*show)(const QString& reason),
                                                                             const char* keyPrefix)
{
    // Taken when the work begins: by the time it fails, the dialog may be gone and could no longer
    // name the window it was shown on.
    const QPointer<QWidget> documentWindow = sheetWindow ? sheetWindow->parentWidget() : nullptr;
    return [controller = QPointer<ProfileWindowController>(this), documentWindow, show, keyPrefix](const QString& reason) {
        // The controller and the dialog can each vanish on their own, so both are tested before
        // asking whether the sheet shows. If the document window is gone as well, the failure is
        // dropped. It touches widgets, so it must be called on the main thread.
        if (controller && controller->sheetWindow && controller->sheetWindow->isVisible())
            (controller->*show)(reason);
        else if (documentWindow)
            corvane::safeBeginSheetModal(errorAlert(keyPrefix, {reason}), documentWindow);
    };
}

ProfileManager::SaveCompletion ProfileWindowController::tellingFailure(FailureTeller tell)
{
    // An empty optional means the save went well, and then nothing is told.
    return [tell = std::move(tell)](const std::optional<std::string>& failure) {
        if (failure)
            tell(QString::fromStdString(*failure));
    };
}

void ProfileWindowController::importProfiles(const QString& path)
{
    // The file comes from outside: reading it may take its time, so the window goes on meanwhile.
    platform::workPool().start([controller = QPointer<ProfileWindowController>(this), tell = failureTeller(&ProfileWindowController::showImportError, importErrorKey), path] {
        // Stays empty when reading throws, and that is how the main thread tells failure from
        // success.
        std::optional<ProfileFile> file;
        QString failure;
        // Caught here because an exception must not leave the pool's task; its text is carried
        // over as the reason.
        try {
            file = ProfileFile::read(path);
        } catch (const std::exception& error) {
            failure = QString::fromStdString(error.what());
        }
        // The manager and the widgets belong to the main thread, and only there is the
        // controller's pointer tested. If the controller has gone, a file that was read is not
        // appended, but a failure can still be told over the document window.
        platform::MainThread::async([controller, tell, file = std::move(file), failure] {
            if (!file)
                tell(failure);
            else if (controller)
                controller->appendImportedProfiles(*file, tell);
        });
    });
}

void ProfileWindowController::appendImportedProfiles(const ProfileFile& file, FailureTeller tell)
{
    profileManager.append(file.profiles);
    // The import's own teller goes on to the save, so a failure to store the imported profiles is
    // told as an import error.
    profileManager.save(tellingFailure(std::move(tell)));
}

void ProfileWindowController::exportProfiles(const QString& path)
{
    // Taken before the stored list joins, the file would lack the stored profiles.
    profileManager.whenLoaded([controller = QPointer<ProfileWindowController>(this), path] {
        if (controller)
            controller->writeProfiles(path);
    });
}

void ProfileWindowController::writeProfiles(const QString& path)
{
    // The profiles as they are now, copied: the list may change while the file is written.
    ProfileFile file;
    // Each record becomes a new Profile, so the writing thread shares no profile object with the
    // list. All profiles are written in list order, whatever is selected.
    for (ProfileRecord& record : records(profileManager.profiles()))
        file.profiles.push_back(std::make_shared<Profile>(std::move(record)));
    // The teller is made before the work leaves the main thread, since making it reads the
    // dialog's parent.
    platform::workPool().start([tell = failureTeller(&ProfileWindowController::showExportError, exportErrorKey), file = std::move(file), path] {
        try {
            file.write(path);
        } catch (const std::exception& error) {
            // Alerts need the main thread, so the failure hops back there. A write that succeeds
            // tells nothing.
            platform::MainThread::async([tell, failure = QString::fromStdString(error.what())] { tell(failure); });
        }
    });
}

void ProfileWindowController::showError(const char* keyPrefix, const std::vector<platform::FormatArgument>& arguments)
{
    corvane::safeBeginSheetModal(errorAlert(keyPrefix, arguments), sheetWindow);
}

// This and the two methods after it share one signature, so that failureTeller can take any of
// them as the way to show a failure.
void ProfileWindowController::showSaveError(const QString& reason)
{
    showError(saveErrorKey, {reason});
}

void ProfileWindowController::showImportError(const QString& reason)
{
    showError(importErrorKey, {reason});
}

void ProfileWindowController::showExportError(const QString& reason)
{
    showError(exportErrorKey, {reason});
}

bool ProfileWindowController::canSaveCurrentProfile() const
{
    // Needs no selection: the new profile is made from the time-lapse alone.
    return timelapse != nullptr;
}

bool ProfileWindowController::canRenameSelectedProfile() const
{
    return profileManager.hasSelection();
}

bool ProfileWindowController::canDeleteSelectedProfile() const
{
    return profileManager.hasSelection();
}

bool ProfileWindowController::canExportProfiles() const
{
    return profileManager.hasSelection();
}

bool ProfileWindowController::canUseProfile() const
{
    return profileManager.hasSelection();
}

// Like the other methods that take a sender, it only names its action to the table; the work is in
// the method ending in Body.
void ProfileWindowController::saveCurrentProfile(QObject* sender)
{
    actions().perform(*this, Actions::saveCurrentProfile, sender);
}

void ProfileWindowController::renameSelectedProfile(QObject* sender)
{
    actions().perform(*this, Actions::renameSelectedProfile, sender);
}

void ProfileWindowController::deleteSelectedProfile(QObject* sender)
{
    actions().perform(*this, Actions::deleteSelectedProfile, sender);
}

// With a sender it opens the file chooser; the overload that takes a path does the import once a
// file is chosen.
void ProfileWindowController::importProfiles(QObject* sender)
{
    actions().perform(*this, Actions::importProfiles, sender);
}

void ProfileWindowController::exportProfiles(QObject* sender)
{
    actions().perform(*this, Actions::exportProfiles, sender);
}

void ProfileWindowController::useProfile(QObject* sender)
{
    actions().perform(*this, Actions::useProfile, sender);
}

void ProfileWindowController::closeSheet(QObject* sender)
{
    actions().perform(*this, Actions::closeSheet, sender);
}

bool ProfileWindowController::validateUserInterfaceItem(QObject* item) const
{
    return actions().validate(*this, item);
}

void ProfileWindowController::saveCurrentProfileBody(QObject*)
{
    if (!timelapse)
        return;
    auto profile = std::make_shared<Profile>();
    profile->setName(mediumDateTimeText(QDateTime::currentDateTime()));
    profile->setEdition(timelapse->edition());
    profileManager.append({profile});
    // Must follow the append: only then is the new profile the last one.
    profileManager.selectLastProfile();
    saveProfiles();
}

void ProfileWindowController::renameSelectedProfileBody(QObject*)
{
    // With several profiles selected, only the first is renamed; with none, nothing happens.
    const auto first = profileManager.selection().first();
    if (!first)
        return;
    const QModelIndex index = profileModel->index(*first, 0);
    // Making the row current also selects it, so the settings shown can follow the profile being
    // renamed.
    profileTable->setCurrentIndex(index);
    profileTable->edit(index);
    if (auto* cell = profileTable->findChild<ProfileNameTableCellView*>())
        cell->deruvNameField();
}

// Removes the selected profiles without asking first, and stores the shorter list at once.
void ProfileWindowController::deleteSelectedProfileBody(QObject*)
{
    profileManager.removeSelectedProfiles();
    saveProfiles();
}

void ProfileWindowController::importProfilesBody(QObject*)
{
    auto* dialog = makeFileSheet(sheetWindow, QFileDialog::AcceptOpen, "ProfileImportPrompt");
    dialog->setObjectName(QStringLiteral("profiles.importPanel"));
    DialogStartFolder::follow(*dialog, SettingsKeys::lastProfileImportFolderURL());
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { importProfiles(path); });
    dialog->setWindowModality(Qt::WindowModal);
    // Returns at once: the path comes later by fileSelected, and a cancelled chooser sends none,
    // so nothing is imported.
    dialog->open();
}

void ProfileWindowController::exportProfilesBody(QObject*)
{
    auto* dialog = makeFileSheet(sheetWindow, QFileDialog::AcceptSave, "ProfileExportPrompt");
    dialog->setObjectName(QStringLiteral("profiles.exportPanel"));
    // Import and export keep their start folders under separate keys, so one does not move the
    // other.
    DialogStartFolder::follow(*dialog, SettingsKeys::lastProfileExportFolderURL());
    dialog->selectFile(TextLocalizer::localize("ProfileUntitled") + QStringLiteral(".json"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { exportProfiles(path); });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

// Applies the shown profile, which is the first selected one, and ends the sheet.
void ProfileWindowController::useProfileBody(QObject*)
{
    // A second call after the sheet has ended does nothing, so the completion is not asked for
    // twice.
    if (!platform::Sheet::isSheet(sheetWindow) || !shownProfile)
        return;
    // The settings are applied before the sheet ends, so a completion that gets 1 finds them in
    // place. Without a time-lapse the sheet still ends with 1.
    if (timelapse)
        timelapse->setEdition(shownProfile->edition());
    platform::Sheet::end(sheetWindow, 1);
}

void ProfileWindowController::closeSheetBody(QObject*)
{
    // Ends with 0 and leaves the time-lapse as it is. Changes already made to the profile list are
    // not undone.
    if (platform::Sheet::isSheet(sheetWindow))
        platform::Sheet::end(sheetWindow, 0);
}

} // namespace vellora
