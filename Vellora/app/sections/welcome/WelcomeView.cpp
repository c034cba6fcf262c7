/*
 * Builds the welcome page as one centred column: picture, headline, subline, then the open button
 * and the progress indicator below it. The constructor only arranges and names the widgets; which
 * of the last two is visible is decided from outside. Widgets are created without a parent and get
 * this view as parent when the layout takes them in.
 */
#include "Vellora/app/sections/welcome/WelcomeView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/welcome/WelcomePictureView.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/SymbolOrNamedImage.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

WelcomeView::WelcomeView(QProgressBar& progressIndicator, QWidget* parent)
    : QWidget(parent)
    , picture(new WelcomePictureView)
    , openButton(new QPushButton(TextLocalizer::localize(QStringLiteral("WelcomeContentOpenFolderButton"))))
{
    setObjectName(QStringLiteral("welcome"));
    // A child widget is transparent by default; this makes it paint its own window colour over
    // what lies behind.
    setAutoFillBackground(true);

    auto* headline = new QLabel(TextLocalizer::localize(QStringLiteral("WelcomeContentHeadline")));
    QFont headlineFont = headline->font();
    headlineFont.setPointSizeF(headlineFont.pointSizeF() * 1.5);
    headlineFont.setWeight(QFont::DemiBold);
    headline->setFont(headlineFont);
    headline->setAlignment(Qt::AlignCenter);
    nameControl(headline, QStringLiteral("welcome.headline"), headline->text());

    auto* subline = new QLabel(TextLocalizer::localize(QStringLiteral("WelcomeContentSubline")));
    subline->setForegroundRole(QPalette::PlaceholderText);
    subline->setAlignment(Qt::AlignCenter);
    subline->setWordWrap(true);
    nameControl(subline, QStringLiteral("welcome.subline"), subline->text());

    // Without a matching image the button simply stays text only.
    if (auto image = corvane::symbolOrNamedImage(QStringLiteral("plus")))
        openButton->setIcon(*image);
    openButton->setDefault(true);
    // Only Tab gives it the keys, as every section button.
    openButton->setFocusPolicy(Qt::TabFocus);
    openButton->setMinimumSize(200, 36);
    openButton->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(14);
    // Spare height is shared 3 to 4 between top and bottom, so 70 spare pixels become 30 above and
    // 40 below and the column sits slightly above the middle.
    layout->addStretch(3);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(headline);
    layout->addWidget(subline);
    layout->addSpacing(10);
    layout->addWidget(openButton, 0, Qt::AlignHCenter);
    // The indicator comes from the caller, but adding it here makes this view its Qt parent, which
    // deletes it along with the view.
    layout->addWidget(&progressIndicator, 0, Qt::AlignHCenter);
    layout->addStretch(4);
}

} // namespace vellora
