/*
 * Builds the menu bars from one static table of menus, lines and submenus. MainMenu::make walks
 * the table, and addLines turns its lines into actions, leaving out those whose action is in a
 * process-wide set of removed names. That set is read only while a bar is being built, so
 * removeItems has to run before the bars it is meant to affect. The separate Quit item comes from
 * the same table row as the one in the bar, while addHelpItems reads a finished bar and shares its
 * actions.
 */
#include "Vellora/app/application/MainMenu.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/model/TextLocalizer.h"

#include "Platform/appkit/RoutedAction.h"

#include <QtCore/QByteArray>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <vector>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;

// One line of a menu: an item, a separator (no title), or a submenu's items.
struct MenuLine {
    // A null key marks a separator, and addLines tests for that before anything else.
    const char* titleKey = nullptr;
    // Null for separators and submenus, which send nothing themselves.
    const char* action = nullptr;
    QKeySequence shortcut;
    // A line counts as a submenu only when this list has entries; with an empty list it is built
    // as a plain item, so a submenu needs at least one line.
    std::vector<MenuLine> submenu = {};
};

// The pointers are kept, not copied, so they must point to text that lives as long as the process,
// as string literals do.
struct MenuDefinition {
    const char* titleKey;
    const char* objectName;
    std::vector<MenuLine> lines;
};

// Without a shortcut the key sequence stays empty, and the item gets no key.
MenuLine item(const char* titleKey, const char* action, QKeySequence shortcut = {})
{
    return {titleKey, action, std::move(shortcut), {}};
}

MenuLine submenu(const char* titleKey, std::vector<MenuLine> lines)
{
    return {titleKey, nullptr, {}, std::move(lines)};
}

// Copied into the table when menus() first runs, so that first call must come after this file's
// own static objects are initialised.
const MenuLine menuSeparator{nullptr, nullptr, {}, {}};

// Used both by the table and by addHelpItems, which finds the menu by this object name because its
// title changes with the language.
const char* const helpMenuName = "menu.help";

// Created on first use and only ever added to here. There is no lock, which is why callers must
// stay on the main thread.
QSet<QByteArray>& removedActions()
{
    static QSet<QByteArray> actions;
    return actions;
}

// Space and the arrow keys belong to the window (the player) and to text
// fields, so no item takes them.
const std::vector<MenuDefinition>& menus()
{
    // Built once, on the first call. It holds title keys, not translated titles, so the text is
    // looked up each time a bar is made. The order of the lines is the order on screen.
    static const std::vector<MenuDefinition> definitions = {
        {"MainMenuApplication", "menu.application",
            {
                item("MainMenuAbout", "showAboutWindow"),
                menuSeparator,
                item("MainMenuPreferences", "openPreferences", QKeySequence(Qt::CTRL | Qt::Key_Comma)),
                item("MainMenuCheckForUpdates", "showUpdaterControl"),
                item("MainMenuRateOnTheStore", "rateOnTheStore"),
                menuSeparator,
                item("MainMenuQuit", "terminate", QKeySequence(Qt::CTRL | Qt::Key_Q)),
            }},
        {"MainMenuFile", "menu.file",
            {
                item("MainMenuNewDocument", "newDocument", QKeySequence(Qt::CTRL | Qt::Key_N)),
                item("MainMenuImportFrames", Actions::importFrames, QKeySequence(Qt::CTRL | Qt::Key_O)),
                menuSeparator,
                item("MainMenuCloseWindow", "performClose", QKeySequence(Qt::CTRL | Qt::Key_W)),
            }},
        {"MainMenuEdit", "menu.edit",
            {
                item("MainMenuUndo", Actions::undo, QKeySequence(Qt::CTRL | Qt::Key_Z)),
                item("MainMenuRedo", Actions::redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
                menuSeparator,
                item("MainMenuResetTransform", Actions::resetTransform),
                item("MainMenuResetAdjustments", Actions::resetAdjustments),
                menuSeparator,
                item("MainMenuShowProfiles", Actions::showProfileWindow, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)),
            }},
        {"MainMenuFrames", "menu.frames",
            {
                item("MainMenuSelectPreviousFrame", Actions::selectPreviousFrame, QKeySequence(Qt::CTRL | Qt::Key_Up)),
                item("MainMenuSelectNextFrame", Actions::selectNextFrame, QKeySequence(Qt::CTRL | Qt::Key_Down)),
                menuSeparator,
                item("MainMenuRemoveSelectedFrames", Actions::removeSelectedFrames, QKeySequence(Qt::CTRL | Qt::Key_Backspace)),
                item("MainMenuRemoveToSelectedFrames", Actions::removeToSelectedFrames),
                item("MainMenuRemoveFromSelectedFrames", Actions::removeFromSelectedFrames),
                submenu("MainMenuReduceAmountOfFrames",
                    {
                        item("MainMenuReduceBy2", Actions::reduceAmountOfFramesBy2),
                        item("MainMenuReduceBy3", Actions::reduceAmountOfFramesBy3),
                        item("MainMenuReduceBy4", Actions::reduceAmountOfFramesBy4),
                        item("MainMenuReduceBy5", Actions::reduceAmountOfFramesBy5),
                        item("MainMenuReduceBy10", Actions::reduceAmountOfFramesBy10),
                    }),
                menuSeparator,
                submenu("MainMenuSortFrames",
                    {
                        item("MainMenuSortByPath", Actions::sortFramesByPath),
                        item("MainMenuSortByFilename", Actions::sortFramesByFilename),
                        item("MainMenuSortByCreationDate", Actions::sortFramesByCreationDate),
                        item("MainMenuSortByModificationDate", Actions::sortFramesByModificationDate),
                        menuSeparator,
                        item("MainMenuReverseOrder", Actions::reverseFramesOrder),
                    }),
                menuSeparator,
                item("MainMenuRevealSelectedFrames", Actions::revealSelectedFrames, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)),
            }},
        {"MainMenuPlayer", "menu.player",
            {
                item("MainMenuPlayPause", Actions::playPausePlayer),
                menuSeparator,
                item("MainMenuFirstFrame", Actions::seekPlayerFirstFrame, QKeySequence(Qt::CTRL | Qt::Key_Home)),
                item("MainMenuPreviousFrame", Actions::seekPlayerPreviousFrame),
                item("MainMenuNextFrame", Actions::seekPlayerNextFrame),
                item("MainMenuLastFrame", Actions::seekPlayerLastFrame, QKeySequence(Qt::CTRL | Qt::Key_End)),
            }},
        {"MainMenuSections", "menu.sections",
            {
                item("MainMenuPreviousSection", Actions::goToPreviousSection, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)),
                item("MainMenuNextSection", Actions::goToNextSection, QKeySequence(Qt::CTRL | Qt::Key_BracketRight)),
                menuSeparator,
                item("ToolbarFramesSectionTitle", Actions::goToFramesSection, QKeySequence(Qt::CTRL | Qt::Key_1)),
                item("ToolbarTransformsSectionTitle", Actions::goToTransformsSection, QKeySequence(Qt::CTRL | Qt::Key_2)),
                item("ToolbarAdjustmentsSectionTitle", Actions::goToAdjustmentsSection, QKeySequence(Qt::CTRL | Qt::Key_3)),
                item("ToolbarBlendingSectionTitle", Actions::goToBlendingSection, QKeySequence(Qt::CTRL | Qt::Key_4)),
                item("ToolbarRateSectionTitle", Actions::goToPreviewSection, QKeySequence(Qt::CTRL | Qt::Key_5)),
                item("ToolbarExportSectionTitle", Actions::goToExportSection, QKeySequence(Qt::CTRL | Qt::Key_6)),
            }},
        {"MainMenuHelp", helpMenuName,
            {
                item("MainMenuSupportPage", "openSupportPage"),
                item("MainMenuSupportForum", "openSupportForum"),
                item("MainMenuProvideFeedback", "provideFeedback"),
                menuSeparator,
                item("MainMenuCompanyWebsite", "openCompanyWebsite"),
                item("MainMenuStorePage", "openStorePage"),
                item("MainMenuTwitterPage", "openTwitterPage"),
                item("MainMenuJoinNewsletter", "joinNewsletter"),
                item("MainMenuRequestReview", "requestReviewManually"),
            }},
    };
    return definitions;
}

// Must match the action of the Quit row in the table: makeItem gives the quit role by it, and
// makeQuitItem finds the row by it.
const char* const quitAction = "terminate";

// Takes only lines that have both a title key and an action. The new item belongs to `parent`.
platform::RoutedAction* makeItem(const MenuLine& line, QObject* parent)
{
    auto* item = new platform::RoutedAction(TextLocalizer::localize(QString::fromLatin1(line.titleKey)), line.action, parent);
    // The name follows from the action, so "newDocument" gives "menu.item.newDocument", and
    // renaming an action renames its item too.
    item->setObjectName(QStringLiteral("menu.item.") + QString::fromLatin1(line.action));
    item->setShortcut(line.shortcut);
    // The application's quit, which a window's sheets keep in reach.
    if (qstrcmp(line.action, quitAction) == 0)
        item->setMenuRole(QAction::QuitRole);
    return item;
}

// Calls itself for submenus, each of which applies the separator rules to its own items. For
// example, with openPreferences, showUpdaterControl and rateOnTheStore removed, the application
// menu becomes About, separator, Quit: the second separator finds the first one still last and is
// skipped.
void addLines(QMenu& menu, const std::vector<MenuLine>& lines)
{
    for (const MenuLine& line : lines) {
        if (!line.titleKey) {
            // No separator at the top, and none twice: items around it may have gone.
            if (!menu.actions().isEmpty() && !menu.actions().constLast()->isSeparator())
                menu.addSeparator();
            continue;
        }
        const QString title = TextLocalizer::localize(QString::fromLatin1(line.titleKey));
        if (!line.submenu.empty()) {
            QMenu* submenu = menu.addMenu(title);
            addLines(*submenu, line.submenu);
            continue;
        }
        if (removedActions().contains(line.action))
            continue;
        menu.addAction(makeItem(line, &menu));
    }
    // A separator is added before it is known whether an item will follow. If all the items after
    // the separator in the help menu are removed, it would be left at the end.
    if (!menu.actions().isEmpty() && menu.actions().constLast()->isSeparator())
        menu.removeAction(menu.actions().constLast());
}

} // namespace

// Calls add up, and a name given twice counts once. Bars that already exist keep their items.
void MainMenu::removeItems(const QSet<QByteArray>& actions)
{
    removedActions().unite(actions);
}

// Refers to the live set, so names removed later show up in it as well.
const QSet<QByteArray>& MainMenu::removedItems()
{
    return removedActions();
}

// Looks only at the top lines of each menu, not inside submenus, so the Quit row must stay at the
// top level. The removed set is not consulted here. Each call makes a new item.
platform::RoutedAction* MainMenu::makeQuitItem(QObject* parent)
{
    for (const MenuDefinition& definition : menus()) {
        for (const MenuLine& line : definition.lines) {
            if (line.action && qstrcmp(line.action, quitAction) == 0)
                return makeItem(line, parent);
        }
    }
    // The table always holds the Quit row, so the loop returns before this point.
    Q_UNREACHABLE();
    return nullptr;
}

QMenuBar* MainMenu::make(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("window.menuBar"));
    bar->setAccessibleName(TextLocalizer::localize(QStringLiteral("MainMenuBar")));
    for (const MenuDefinition& definition : menus()) {
        QMenu* menu = bar->addMenu(TextLocalizer::localize(QString::fromLatin1(definition.titleKey)));
        menu->setObjectName(QString::fromLatin1(definition.objectName));
        addLines(*menu, definition.lines);
        platform::RoutedAction::validateBeforeShowing(menu);
        // Goes one level down, which is as deep as the table nests; a submenu inside a submenu
        // would need a further step here. This runs after addLines, since the submenus are found
        // through the actions it added.
        for (QAction* line : menu->actions()) {
            if (QMenu* submenu = line->menu())
                platform::RoutedAction::validateBeforeShowing(submenu);
        }
    }
    return bar;
}

void MainMenu::addHelpItems(const QMenuBar& bar, QMenu& menu)
{
    const QMenu* help = bar.findChild<QMenu*>(QString::fromLatin1(helpMenuName));
    // A bar without that menu leaves `menu` as it was, title included.
    if (!help)
        return;
    menu.setTitle(help->title());
    // Adds the same action objects, not copies. They still belong to the help menu, so they
    // disappear from `menu` when the bar is destroyed.
    menu.addActions(help->actions());
    platform::RoutedAction::validateBeforeShowing(&menu);
}

} // namespace vellora
