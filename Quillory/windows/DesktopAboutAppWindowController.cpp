/*
 * Builds the about window's widgets once and refills them on demand. The constructor makes the
 * widgets first, since the event filter and both reloads work on them. reloadInterface() copies
 * the products out of the marketing package, thins that copy and rebuilds the right pane from it,
 * while reloadAppearance() touches only colours and the separator's margins, so a change of look
 * leaves the product items in place. The slots reach the feedback form and the website through
 * interfaceController, which may be null.
 */
#include "Quillory/windows/DesktopAboutAppWindowController.h"

#include "Corvane/controls/Appearance.h"
#include "Platform/appkit/Sheet.h"
#include "Quillory/feedback/DesktopFeedbackInterfaceController.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/feedback/QYSystemProfile.h"
#include "Quillory/marketing/DesktopMarketingInterfaceController.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/windows/ApplicationIcon.h"
#include "Quillory/release/UrlOpening.h"
#include "Quillory/windows/AboutLook.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace quillory {
namespace {

// Changes only the Window role of the pane's own palette. The colour shows because setUpWindow()
// turns on autoFillBackground for both panes.
void paintPane(QFrame& pane, int material)
{
    QPalette colours = pane.palette();
    colours.setColor(QPalette::Window, AboutLook::materialColour(material));
    pane.setPalette(colours);
}

} // namespace

DesktopAboutAppWindowController::DesktopAboutAppWindowController() : DesktopPopUpWindowController(new QWidget)
{
    setUpWindow();
    window()->installEventFilter(this);
    // interfaceController is still null at this point, so this first fill lists no products and
    // hides the contact button. Whoever sets the pointer has to call reloadInterface() again to
    // see either.
    reloadInterface();
    reloadAppearance();
}

DesktopAboutAppWindowController::~DesktopAboutAppWindowController() = default;

void DesktopAboutAppWindowController::setUpWindow()
{
    setUpTouchBar();
    QWidget* content = window();
    content->setObjectName(QStringLiteral("DesktopAboutAppWindow"));
    content->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    content->setWindowTitle(QYSystemProfile::bundleName().value_or(QString()));
    // Closed from the keyboard as the other small windows are.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, content), &QShortcut::activated, this, &DesktopAboutAppWindowController::performClose);

    // The widgets are made without a parent. Each layout installed on a widget hands what is added
    // to it to that widget, so the whole tree ends up owned by the window's content.
    leftVisualEffectView = new QFrame;
    leftVisualEffectView->setAutoFillBackground(true);
    leftVisualEffectView->setFixedWidth(280);
    appIconImageView = new QLabel;
    appIconImageView->setFixedSize(96, 96);
    // The label scales its pixmap to 96 by 96, whatever size the icon delivers.
    appIconImageView->setScaledContents(true);
    appNameTextField = new QLabel;
    QFont nameFont = appNameTextField->font();
    // Relative to the default font: a default of 10 points gives 18.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
    nameFont.setBold(true);
    appNameTextField->setFont(nameFont);
    appVersionTextField = new QLabel;
    appVersionTextField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    appVersionTextField->setWordWrap(true);
    appVersionTextField->setAlignment(Qt::AlignCenter);
    contactTeamButton = new QPushButton(LocalizerDumbClass::localized("AboutWindowContactTeamButton"));
    connect(contactTeamButton, &QPushButton::clicked, this, &DesktopAboutAppWindowController::contactTeam);
    websiteButton = new QPushButton(LocalizerDumbClass::localized("AboutWindowWebsiteButton"));
    connect(websiteButton, &QPushButton::clicked, this, &DesktopAboutAppWindowController::openCompanyWebsite);
    referencesButton = new QPushButton(LocalizerDumbClass::localized("AboutWindowReferencesButton"));
    connect(referencesButton, &QPushButton::clicked, this, &DesktopAboutAppWindowController::showReferences);
    auto* left = new QVBoxLayout(leftVisualEffectView);
    left->setContentsMargins(24, 28, 24, 24);
    left->setSpacing(8);
    left->addWidget(appIconImageView, 0, Qt::AlignHCenter);
    left->addWidget(appNameTextField, 0, Qt::AlignHCenter);
    left->addWidget(appVersionTextField);
    left->addStretch();
    left->addWidget(contactTeamButton);
    left->addWidget(websiteButton);
    left->addWidget(referencesButton);

    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 90);"));
    // The line sits in a widget of its own, so that reloadAppearance() can shorten it through the
    // layout's margins and reloadInterface() can hide line and margins together.
    separatorView = new QWidget;
    separatorLayout = new QVBoxLayout(separatorView);
    separatorLayout->setContentsMargins(0, 0, 0, 0);
    separatorLayout->addWidget(separator);

    rightVisualEffectView = new QFrame;
    rightVisualEffectView->setAutoFillBackground(true);
    tryProductsTextField = new QLabel(LocalizerDumbClass::localized("AboutWindowTryProductsText"));
    QFont headingFont = tryProductsTextField->font();
    headingFont.setBold(true);
    tryProductsTextField->setFont(headingFont);
    productsContainer = new QWidget;
    productsLayout = new QVBoxLayout(productsContainer);
    productsLayout->setContentsMargins(0, 0, 0, 0);
    productsLayout->setSpacing(itemSpacing);
    productsScrollView = new QScrollArea;
    productsScrollView->setFrameShape(QFrame::NoFrame);
    productsScrollView->setWidget(productsContainer);
    productsScrollView->setWidgetResizable(true);
    productsScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QScrollArea::setWidget() turns on autoFillBackground for the widget it is given, so these
    // two calls have to follow it. With a fill left on, the list would cover the pane's colour
    // with its own.
    productsScrollView->viewport()->setAutoFillBackground(false);
    productsContainer->setAutoFillBackground(false);
    auto* right = new QVBoxLayout(rightVisualEffectView);
    right->setContentsMargins(24, 28, 24, 24);
    right->setSpacing(12);
    right->addWidget(tryProductsTextField);
    right->addWidget(productsScrollView);
    right->addStretch();

    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leftVisualEffectView);
    layout->addWidget(separatorView);
    layout->addWidget(rightVisualEffectView);
}

// The actions are given as the names of this class's slots. Renaming showReferences() or
// contactTeam() means changing the string here too, as the compiler does not compare them.
void DesktopAboutAppWindowController::setUpTouchBar()
{
    // The condition is constantly true: this window has a single set of touch bar items, unlike
    // windows that switch between sets.
    dynamicTouchBar.addItemSet([] { return true; });
    dynamicTouchBar.addItem(QStringLiteral("flexibleSpace"));
    dynamicTouchBar.addButton([](corvane::DynamicTouchBarItemButtonSettings& settings) {
        settings.title = LocalizerDumbClass::localized("AboutAppWindowAcknowledgementsTouchButton");
        settings.action = QByteArrayLiteral("showReferences");
        settings.minimumWidth = 160;
    });
    dynamicTouchBar.addButton([](corvane::DynamicTouchBarItemButtonSettings& settings) {
        settings.title = LocalizerDumbClass::localized("AboutAppWindowContactTeamTouchButton");
        settings.action = QByteArrayLiteral("contactTeam");
        settings.minimumWidth = 160;
    });
    dynamicTouchBar.addItem(QStringLiteral("flexibleSpace"));
}

// Made on first request and then kept as long as this controller lives, so opening the
// acknowledgements again uses the same window controller.
DesktopReferencesWindowController& DesktopAboutAppWindowController::referencesWindowController()
{
    if (!references)
        references = std::make_unique<DesktopReferencesWindowController>();
    return *references;
}

QSize DesktopAboutAppWindowController::productsAreaSize() const
{
    const int count = numberOfItems();
    // No products: no area at all, rather than a negative height.
    if (count == 0)
        return {};
    // Spacing counts only between items, not after the last: three products give a width of 264
    // and a height of 64 * 3 + 8 * 2 = 208.
    return {DesktopAboutProductViewItem::itemWidth, DesktopAboutProductViewItem::itemHeight * count + itemSpacing * (count - 1)};
}

// Returns an item without a parent, so the caller has to put it into a layout or delete it. An
// index outside the list makes products.at() throw.
DesktopAboutProductViewItem* DesktopAboutAppWindowController::itemForRepresentedObjectAt(int index)
{
    auto* item = new DesktopAboutProductViewItem;
    // Has to be set before setRepresentedObject(), whose own reload fills the labels only when
    // both controller and product are there. The reload in between merely clears them.
    item->interfaceController = interfaceController;
    item->reloadInterface();
    item->setRepresentedObject(products.at(std::size_t(index)));
    return item;
}

// Can run any number of times. The product list is settled first, because the item count decides
// the size of the list and whether the right pane is shown at all.
void DesktopAboutAppWindowController::reloadInterface()
{
    products.clear();
    if (interfaceController) {
        if (const std::optional<MarketingPackage>& package = interfaceController->marketingManager().marketingPackage())
            products = package->products;
    }
    // The running application is recognised by its bundle name or its executable's name. Five
    // products including it become four; a list of four is left whole, itself included.
    if (int(products.size()) >= thinningThreshold) {
        const std::optional<QString> bundleName = QYSystemProfile::bundleName();
        const std::optional<QString> executable = QYSystemProfile::bundleExecutable();
        std::erase_if(products, [&](const MarketingProduct& product) { return product.name == bundleName || product.name == executable; });
    }

    // These fixed texts appear in the label when the bundle reports no version.
    const QString shortVersion = QYSystemProfile::bundleShortVersion().value_or(QStringLiteral("XX.XX.XX"));
    const QString version = QYSystemProfile::bundleVersion().value_or(QStringLiteral("XXXX"));
    const QIcon icon = applicationIcon();
    // A hidden label takes no room in the layout, so without an icon the name moves up instead of
    // leaving a gap.
    appIconImageView->setVisible(!icon.isNull());
    if (!icon.isNull())
        appIconImageView->setPixmap(icon.pixmap(96, 96));
    appNameTextField->setText(QYSystemProfile::bundleName().value_or(QStringLiteral("?")));
    // Both values go in with one arg() call, which replaces the markers in a single pass; a
    // percent sequence inside a version is therefore not expanded again.
    appVersionTextField->setText(QYSystemProfile::platform() + QLatin1Char(' ') + LocalizerDumbClass::localized("AboutWindowVersionLabelFormat").arg(shortVersion, version));
    // Without a feedback service a message could not be sent.
    contactTeamButton->setVisible(interfaceController && interfaceController->releaseController().feedbackReporter().hasFeedbackControl());

    // A layout item does not own its widget, so both are deleted; takeAt(0) gives null once the
    // layout is empty. The old items go at once, not through deleteLater(), so do not call this
    // method from an item's own event or click handling.
    while (QLayoutItem* old = productsLayout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    for (int index = 0; index < numberOfItems(); ++index)
        productsLayout->addWidget(itemForRepresentedObjectAt(index));
    const QSize area = productsAreaSize();
    productsScrollView->setFixedSize(area);
    productsScrollView->setVisible(!area.isEmpty());
    tryProductsTextField->setVisible(!area.isEmpty());
    // Without products the window is the application's pane alone.
    separatorView->setVisible(!area.isEmpty());
    rightVisualEffectView->setVisible(!area.isEmpty());
    // Comes after the visibility changes, as hidden widgets do not count towards the size hint.
    // Earlier, the window would be sized for a right pane it may no longer show.
    window()->adjustSize();
    dynamicTouchBar.reloadDisplayedItems();
}

// In the dark look both panes share one material, and the line between them stops 32 pixels short
// of the top and bottom. In the light look the panes differ and the line runs the full height.
void DesktopAboutAppWindowController::reloadAppearance()
{
    const bool dark = corvane::Appearance::effective(*window()).isDark();
    leftPaneMaterial = dark ? AboutLook::underWindowBackground : AboutLook::sidebar;
    rightPaneMaterial = dark ? AboutLook::underWindowBackground : AboutLook::contentBackground;
    separatorMargin = dark ? 32 : 0;
    // Setting the panes' palettes sends no palette change to the window above them. The event
    // filter watches the window alone, so this does not schedule another reload.
    paintPane(*leftVisualEffectView, leftPaneMaterial);
    paintPane(*rightVisualEffectView, rightPaneMaterial);
    separatorLayout->setContentsMargins(0, separatorMargin, 0, separatorMargin);
}

// Opens the feedback form set to a suggestion; without an interfaceController the click does
// nothing.
void DesktopAboutAppWindowController::contactTeam()
{
    if (interfaceController)
        interfaceController->releaseController().feedbackReporter().interfaceController().showFeedbackControl(FeedbackContent::Kind::suggestion);
}

void DesktopAboutAppWindowController::openCompanyWebsite()
{
    // Stays empty when there is no controller or no marketing package yet; openOptionalURL() is
    // called in either case.
    std::optional<QUrl> website;
    if (interfaceController) {
        if (const std::optional<MarketingPackage>& package = interfaceController->marketingManager().marketingPackage())
            website = package->company.websiteURL;
    }
    openOptionalURL(website);
}

void DesktopAboutAppWindowController::showReferences()
{
    DesktopReferencesWindowController& sheet = referencesWindowController();
    // Handed over on every opening, not just when the sheet's controller is made, because
    // interfaceController may have been set or changed since. The reload then has to follow it.
    sheet.interfaceController = interfaceController;
    sheet.reloadInterface();
    // The cast is unchecked, so the references window has to remain a QDialog.
    if (window() && sheet.window())
        platform::Sheet::begin(static_cast<QDialog*>(sheet.window()), window());
}

// Only looks at the event and leaves the result to the base class, so the palette change still
// reaches the window unless the base class stops it. The timer is bound to this controller, and a
// reload still pending when it is destroyed is dropped.
bool DesktopAboutAppWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // A change of look is only scheduled here; the window is reloaded once
    // the new palette has reached every widget.
    if (watched == window() && event->type() == QEvent::PaletteChange)
        QTimer::singleShot(0, this, &DesktopAboutAppWindowController::reloadAppearance);
    return DesktopPopUpWindowController::eventFilter(watched, event);
}

} // namespace quillory
