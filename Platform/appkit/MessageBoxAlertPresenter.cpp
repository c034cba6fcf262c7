#include "Platform/appkit/MessageBoxAlertPresenter.h"

#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/ModalRun.h"
#include "Platform/appkit/Sheet.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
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

// Shows `text` whole when it is short, else its start and its end: a text
// from a file, a feed or a server can be of any length, and a box laid out
// around a megabyte takes seconds and outgrows the screen.
QString shownText(const QString& text)
{
    constexpr qsizetype shownLength = 2000;
    if (text.size() <= shownLength)
        return text;
    // Never half a character: the start ends, and the end starts, where one does.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(shownLength / 2);
    const qsizetype startEnd = characters.isAtBoundary() ? characters.position() : characters.toPreviousBoundary();
    characters.setPosition(text.size() - shownLength / 2);
    const qsizetype endStart = characters.isAtBoundary() ? characters.position() : characters.toNextBoundary();
    return text.first(startEnd) + QChar(0x2026) + text.sliced(endStart);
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
    box->setText(shownText(alert.messageText));
    box->setInformativeText(shownText(alert.informativeText));
    // Texts are shown as written: markup in them, from a feed or a server,
    // neither formats them nor makes a link. The box makes a label for each
    // text, and sets the format only of the first itself.
    for (auto* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // An alert without buttons gets the one OK button an alert always has.
    const QStringList titles = alert.buttonTitles.isEmpty() ? QStringList{QMessageBox::tr("OK")} : alert.buttonTitles;
    for (int index = 0; index < titles.size(); ++index) {
        QPushButton* button = box->addButton(titles[index], QMessageBox::ActionRole);
        button->setProperty("alertResponse", ModalResponse::alertFirstButton + index);
        if (index == 0)
            box->setDefaultButton(button);
        const bool escapes = alert.escapeButton ? *alert.escapeButton == index : titles.size() == 1 || titles[index] == QMessageBox::tr("Cancel");
        if (escapes)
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
    modalBoxes.emplace_back(box.get());
    box->exec();
    modalBoxes.pop_back();
    return response(*box);
}

void MessageBoxAlertPresenter::endModal(int answer)
{
    if (modalBoxes.empty() || !modalBoxes.back())
        return;
    for (QAbstractButton* button : modalBoxes.back()->buttons()) {
        if (button->property("alertResponse").toInt() == answer) {
            button->click();
            return;
        }
    }
}

} // namespace platform
