#include "Platform/appkit/Sheet.h"

#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtWidgets/QDialog>

#include <memory>

namespace platform {

namespace {

constexpr const char* sheetProperty = "platformSheet";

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
    // The sheet blocks its window, menu bar included: the window's quit items
    // are the sheet's too, so that the quit key still reaches them.
    if (window) {
        for (QAction* item : window->findChildren<QAction*>()) {
            if (item->menuRole() == QAction::QuitRole)
                sheet->addAction(item);
        }
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(sheet, &QDialog::finished, sheet, [sheet, connection, completion = std::move(completion)](int code) {
        QObject::disconnect(*connection);
        sheet->setProperty(sheetProperty, false);
        if (completion)
            completion(code);
    });
    sheet->open();
    sheet->activateWindow();
}

void Sheet::end(QDialog* sheet, int code)
{
    if (sheet && sheet->isVisible())
        sheet->done(code);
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
