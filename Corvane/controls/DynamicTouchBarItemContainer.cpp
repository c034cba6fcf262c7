/*
 * Turns a view or a button description into a touch bar item and passes it to the addItem that the
 * derived class supplies. addButton builds its button inside the closure given to addViewItem,
 * which wraps the update closure and goes on to addMadeView, where the identifier is made and the
 * view is handed to its item.
 */
#include "Corvane/controls/DynamicTouchBarItemContainer.h"

#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/SymbolOrNamedImage.h"
#include "Platform/appkit/ActionRouter.h"

#include <QtCore/QUuid>
#include <QtWidgets/QApplication>

#include <cmath>

namespace corvane {

namespace {

Qt::ToolButtonStyle styleFor(platform::ControlImagePosition position)
{
    switch (position) {
    case platform::ControlImagePosition::noImage:
        return Qt::ToolButtonTextOnly;
    case platform::ControlImagePosition::imageOnly:
        return Qt::ToolButtonIconOnly;
    case platform::ControlImagePosition::imageAbove:
        return Qt::ToolButtonTextUnderIcon;
    // Tool buttons have a single beside style, so left and right come out alike, and below and
    // overlapping share it.
    case platform::ControlImagePosition::imageLeft:
    case platform::ControlImagePosition::imageRight:
    case platform::ControlImagePosition::imageBelow:
    case platform::ControlImagePosition::imageOverlaps:
    case platform::ControlImagePosition::imageLeading:
    case platform::ControlImagePosition::imageTrailing:
        return Qt::ToolButtonTextBesideIcon;
    }
    // Reached only by a value outside the enumeration.
    return Qt::ToolButtonTextBesideIcon;
}

// Sets a palette colour, or gives the role back its application colour.
void setColor(QWidget& widget, QPalette::ColorRole role, const std::optional<QColor>& color)
{
    QPalette colors = widget.palette();
    colors.setColor(role, color.value_or(QApplication::palette().color(role)));
    widget.setPalette(colors);
}

} // namespace

void DynamicTouchBarItemContainer::addItem(const QString& identifier)
{
    // The item pointer stays null here, as the identifier alone describes a standard item.
    addItem(std::make_shared<DynamicTouchBarItem>(identifier));
}

void DynamicTouchBarItemContainer::addMadeView(QWidget* view, std::function<void(DynamicTouchBarItem&)> update)
{
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    auto item = std::make_shared<DynamicTouchBarItem>(identifier);
    // The view passes to the item here, so the caller's raw pointer is good only while the item
    // keeps it.
    item->item = std::make_shared<platform::TouchBarItem>(identifier, std::unique_ptr<QWidget>(view));
    item->update = std::move(update);
    addItem(std::move(item));
}

QToolButton* DynamicTouchBarItemContainer::addButton(const std::function<void(DynamicTouchBarItemButtonSettings&)>& settings,
    std::function<void(DynamicTouchBarItem&, QToolButton&)> update)
{
    // Capturing settings by reference is enough, because addViewItem runs this closure before it
    // returns.
    return addViewItem(
        [&settings] {
            DynamicTouchBarItemButtonSettings values;
            settings(values);
            auto* button = new QToolButton;
            button->setText(values.title.value_or(QString()));
            if (values.action) {
                // The button carries its action and target, as a control does.
                setTarget(*button, values.target, values.action->constData());
                QObject::connect(button, &QToolButton::clicked, button, [button] { performAction(*button); });
            }
            setColor(*button, QPalette::ButtonText, values.tintColor);
            setColor(*button, QPalette::Button, values.bezelColor);
            // Size and position count only when an image is named; a name that yields no image
            // leaves an empty icon.
            if (values.imageName) {
                button->setIcon(symbolOrNamedImage(*values.imageName).value_or(QIcon()));
                if (values.imageSize)
                    button->setIconSize(*values.imageSize);
                if (values.imagePosition)
                    button->setToolButtonStyle(styleFor(*values.imagePosition));
            }
            // Rounded up so the button is never narrower than asked: 44.2 becomes 45.
            if (values.minimumWidth)
                button->setMinimumWidth(int(std::ceil(*values.minimumWidth)));
            return button;
        },
        std::move(update));
}

} // namespace corvane
