/*
 * Shows one product as a button that paints its own background. Content and look are reloaded
 * apart: reloadInterface() fills icon and texts from the product, and reloadAppearance() picks the
 * text colours, the margins and the material that paintEvent() draws with. Mouse, Space, Return
 * and Enter all end in the clicked signal, which opens the product's page.
 */
#include "Quillory/windows/DesktopAboutProductViewItem.h"

#include "Corvane/controls/Appearance.h"
#include "Quillory/marketing/DesktopMarketingInterfaceController.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/UrlOpening.h"
#include "Quillory/windows/AboutLook.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace quillory {

DesktopAboutProductViewItem::DesktopAboutProductViewItem(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("DesktopAboutProductViewItem"));
    setFixedSize(itemWidth, itemHeight);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &DesktopAboutProductViewItem::openProductWebsite);
    iconImageView = new QLabel;
    iconImageView->setFixedSize(40, 40);
    iconImageView->setScaledContents(true);
    nameTextField = new QLabel;
    QFont nameFont = nameTextField->font();
    nameFont.setBold(true);
    nameTextField->setFont(nameFont);
    mottoTextField = new QLabel;
    mottoTextField->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(nameTextField);
    texts->addWidget(mottoTextField);
    texts->addStretch();
    margins = new QHBoxLayout(this);
    margins->setSpacing(10);
    margins->addWidget(iconImageView, 0, Qt::AlignVCenter);
    margins->addLayout(texts, 1);
    // Runs last because it colours the labels and sets the margins created above.
    reloadAppearance();
}

void DesktopAboutProductViewItem::setRepresentedObject(std::optional<MarketingProduct> product)
{
    representedProduct = std::move(product);
    reloadInterface();
}

// Clears everything first, so that an item without a product or controller is left blank instead
// of showing the previous product.
void DesktopAboutProductViewItem::reloadInterface()
{
    iconImageView->clear();
    nameTextField->clear();
    mottoTextField->clear();
    setAccessibleName(QString());
    setAccessibleDescription(QString());
    if (!interfaceController || !representedProduct)
        return;
    MarketingManager& manager = interfaceController->marketingManager();
    // A product without its own icon shows the maker's.
    const std::optional<QImage>* icon = &representedProduct->macIcon();
    // Only the pointer moves to the other icon, so no image is copied while choosing. Product and
    // package keep the images.
    if (!*icon && manager.marketingPackage())
        icon = &manager.marketingPackage()->company.icon();
    if (*icon)
        iconImageView->setPixmap(QPixmap::fromImage(**icon));
    nameTextField->setText(manager.marketingLocalize(representedProduct->nameTableString()));
    mottoTextField->setText(manager.marketingLocalize(representedProduct->mottoTableString()));
    // Taken from the labels, so a screen reader speaks the same translated texts that are shown.
    setAccessibleName(nameTextField->text());
    setAccessibleDescription(mottoTextField->text());
}

void DesktopAboutProductViewItem::reloadAppearance()
{
    const bool dark = corvane::Appearance::effective(*this).isDark();
    material = dark ? AboutLook::underWindowBackground : AboutLook::sidebar;
    QPalette colours = mottoTextField->palette();
    const QColor label = dark ? QColor(0xe8, 0xe8, 0xea) : QColor(0x1d, 0x1d, 0x1f);
    // The motto is greyer than the name in the dark look only; in the light look both use the same
    // colour.
    colours.setColor(QPalette::WindowText, dark ? QColor(0xa0, 0xa0, 0xa6) : label);
    mottoTextField->setPalette(colours);
    QPalette nameColours = nameTextField->palette();
    nameColours.setColor(QPalette::WindowText, label);
    nameTextField->setPalette(nameColours);
    // In the dark look the item has the same material as the pane behind it, so no edge shows and
    // the content needs no side margin. In the light look the rounded box stands out and the
    // content is inset, leaving the texts 264 - 32 - 40 - 10 = 182 pixels instead of 214.
    if (dark)
        margins->setContentsMargins(0, 4, 0, 4);
    else
        margins->setContentsMargins(16, 8, 16, 8);
    // Qt does not know about the material field, so the repaint is asked for here.
    update();
}

void DesktopAboutProductViewItem::openProductWebsite()
{
    if (representedProduct)
        openOptionalURL(representedProduct->websitePageURL);
}

void DesktopAboutProductViewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AboutLook::materialColour(material));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // A 2 pixel pen is centred on its path; moving the path in by 1 keeps the whole focus ring
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

// Enter on the keypad carries KeypadModifier, which is masked out before the test. With Shift,
// Ctrl or another modifier held, the key goes to the base class.
void DesktopAboutProductViewItem::keyPressEvent(QKeyEvent* event)
{
    // Space is the button's own; Return opens the page as well, as a link does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// reloadAppearance() sets the labels' palettes and not the item's own, so it does not bring itself
// back here. A call still pending when the list is rebuilt is dropped with the item.
void DesktopAboutProductViewItem::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of look is only scheduled here, as it arrives while the
    // palettes are still being handed down.
    if (event->type() == QEvent::PaletteChange)
        QTimer::singleShot(0, this, &DesktopAboutProductViewItem::reloadAppearance);
}

} // namespace quillory
