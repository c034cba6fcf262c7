#include "Platform/appkit/MessageBoxAlertPresenter.h"

#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/ModalRun.h"
#include "Platform/appkit/Sheet.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <memory>

namespace platform {

namespace {

QMessageBox::Icon iconOf(Alert::Style style)
{
    switch (style) {
    case Alert::Style::warning:
        return QMessageBox::Warning;
    case Alert::Style::informational:
        return QMessageBox::Information;
    case Alert::Style::critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Puts the accessory view between the texts and the buttons.
void addAccessoryView(QMessageBox& box, QWidget* accessory)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!grid || !buttons) {
        box.layout()->addWidget(accessory);
        return;
    }
    grid->removeWidget(buttons);
    const int row = grid->rowCount();
    grid->addWidget(accessory, row, 1, 1, grid->columnCount() - 1);
    grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
}

} // namespace

QMessageBox* MessageBoxAlertPresenter::makeMessageBox(const Alert& alert, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(iconOf(alert.style));
    box->setText(alert.messageText);
    box->setInformativeText(alert.informativeText);
    // An alert without buttons gets the one OK button an alert always has.
    const QStringList titles = alert.buttonTitles.isEmpty() ? QStringList{QMessageBox::tr("OK")} : alert.buttonTitles;
    for (int index = 0; index < titles.size(); ++index) {
        QPushButton* button = box->addButton(titles[index], QMessageBox::ActionRole);
        button->setProperty("alertResponse", ModalResponse::alertFirstButton + index);
        if (index == 0)
            box->setDefaultButton(button);
        // Escape answers as the Cancel button, or as the only button.
        if (titles.size() == 1 || titles[index] == QMessageBox::tr("Cancel"))
            box->setEscapeButton(button);
    }
    if (QPointer<QWidget> accessory = alert.accessoryView) {
        addAccessoryView(*box, accessory);
        // The view belongs to whoever made the alert: it leaves before the box is deleted.
        QObject::connect(box, &QDialog::finished, accessory, [accessory] {
            accessory->hide();
            accessory->setParent(nullptr);
        });
    }
    return box;
}

int MessageBoxAlertPresenter::response(const QMessageBox& box)
{
    const auto* clicked = box.clickedButton();
    if (!clicked)
        return ModalResponse::abort;
    return clicked->property("alertResponse").toInt();
}

void MessageBoxAlertPresenter::beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> completion)
{
    if (!window) {
        const int answer = runModal(alert);
        if (completion)
            completion(answer);
        return;
    }
    QMessageBox* box = makeMessageBox(alert, window);
    Sheet::begin(box, window, [box, completion = std::move(completion)](int) {
        if (completion)
            completion(response(*box));
    });
}

int MessageBoxAlertPresenter::runModal(const Alert& alert)
{
    std::unique_ptr<QMessageBox> box(makeMessageBox(alert, nullptr));
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    return response(*box);
}

} // namespace platform
