#include "Corvane/controls/AlertHelpers.h"

namespace corvane {

void safeBeginSheetModal(QMessageBox& alert, QWidget* window, const std::function<void(int result)>& completion)
{
    if (!window) {
        const int result = alert.exec();
        if (completion)
            completion(result);
        return;
    }
    if (alert.parentWidget() != window)
        alert.setParent(window, alert.windowFlags() | Qt::Sheet);
    alert.setWindowModality(Qt::WindowModal);
    if (completion) {
        auto* connection = new QMetaObject::Connection;
        *connection = QObject::connect(&alert, &QDialog::finished, &alert, [completion, connection](int result) {
            QObject::disconnect(*connection);
            delete connection;
            completion(result);
        });
    }
    alert.open();
}

} // namespace corvane
