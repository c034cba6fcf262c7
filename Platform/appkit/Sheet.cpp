#include "Platform/appkit/Sheet.h"

#include "Platform/appkit/RoutedAction.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtWidgets/QDialog>

#include <memory>

namespace platform {

namespace {

constexpr const char* sheetProperty = "platformSheet";
// The turn of a sheet begun while another showed: waiting sheets show in the
// order they were begun.
constexpr const char* turnProperty = "platformSheetTurn";

qint64 nextTurn()
{
    static qint64 turn = 0;
    return ++turn;
}

// The window's items whose keys still act while its sheet shows: the quit,
// and Undo and Redo, which go along the sheet's chain on to the window.
bool takesItsKeyInSheets(const QAction& item)
{
    if (item.menuRole() == QAction::QuitRole)
        return true;
    const auto* routed = qobject_cast<const RoutedAction*>(&item);
    return routed && (routed->action() == "undo" || routed->action() == "redo");
}

bool isWaiting(const QDialog& sheet)
{
    return sheet.property(turnProperty).isValid();
}

QDialog* firstWaiting(const QWidget& window)
{
    QDialog* first = nullptr;
    for (auto* dialog : window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (isWaiting(*dialog) && (!first || dialog->property(turnProperty).toLongLong() < first->property(turnProperty).toLongLong()))
            first = dialog;
    }
    return first;
}

void show(QDialog& sheet)
{
    sheet.setProperty(turnProperty, QVariant());
    sheet.open();
    sheet.activateWindow();
}

} // namespace

void Sheet::begin(QDialog* sheet, QWidget* window, std::function<void(int)> completion)
{
    if (!sheet)
        return;
    // A dialog window of its parent: window managers keep it above the parent.
    if (window && sheet->parentWidget() != window)
        sheet->setParent(window, (sheet->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setProperty(sheetProperty, true);
    // The sheet blocks its window, menu bar included: the window's quit, Undo
    // and Redo items are the sheet's too, so that their keys still reach them.
    if (window) {
        for (QAction* item : window->findChildren<QAction*>()) {
            if (takesItsKeyInSheets(*item))
                sheet->addAction(item);
        }
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(sheet, &QDialog::finished, sheet,
        [sheet, connection, window = QPointer<QWidget>(window), completion = std::move(completion)](int code) {
            QObject::disconnect(*connection);
            sheet->setProperty(sheetProperty, false);
            if (completion)
                completion(code);
            // The completion may have begun a sheet of its own, which then shows first.
            if (window && !attachedSheet(window)) {
                if (QDialog* next = firstWaiting(*window))
                    show(*next);
            }
        });
    if (window && (attachedSheet(window) || firstWaiting(*window))) {
        sheet->setProperty(turnProperty, nextTurn());
        return;
    }
    show(*sheet);
}

void Sheet::end(QDialog* sheet, int code)
{
    if (!sheet || !(sheet->isVisible() || isWaiting(*sheet)))
        return;
    sheet->setProperty(turnProperty, QVariant());
    sheet->done(code);
}

void Sheet::endAll(QWidget* window, int code)
{
    if (!window)
        return;
    while (QDialog* waiting = firstWaiting(*window))
        end(waiting, code);
    end(attachedSheet(window), code);
}

QDialog* Sheet::attachedSheet(const QWidget* window)
{
    if (!window)
        return nullptr;
    for (auto* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible() && isSheet(dialog))
            return dialog;
    }
    return nullptr;
}

bool Sheet::isSheet(const QWidget* widget)
{
    return widget && widget->property(sheetProperty).toBool();
}

} // namespace platform
