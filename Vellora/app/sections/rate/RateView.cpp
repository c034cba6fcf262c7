/*
 * Builds the widgets of the rate section and lays them out, but neither reads nor stores a
 * setting. The constructor makes the content area and the sidebar separately, fills the sidebar
 * from top to bottom, then hands both to a SectionSidebarLayout, which also supplies the continue
 * button. The section reaches the widgets through reference accessors, connects them and fills in
 * their values.
 */
#include "Vellora/app/sections/rate/RateView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/SectionSidebarLayout.h"
#include "Vellora/app/views/common/ValueLabel.h"
#include "Vellora/app/views/export/CircularProgressBar.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/CasePickers.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

// The dial is drawn this much lower in its frame, clear of the header above it.
constexpr int dialDrop = 14;

} // namespace

// The pop-up is filled from this list, and RateSection passes the same list when it reads or sets
// the selection. Both sides have to use one order, or a chosen item would stand for another range.
std::vector<ContentEncoding::PreviewRange> RateView::previewRanges()
{
    const auto all = ContentEncoding::PreviewRange::allCases();
    return {all.begin(), all.end()};
}

RateView::RateView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rate"));

    content = new QWidget(this);
    content->setObjectName(QStringLiteral("rate.content"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Created without a parent; it joins the view when the layout at the end of the constructor
    // receives it.
    auto* sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("rate.settings"));

    // The dial and the rate share one grid cell, which centres the number in the ring. The label
    // is created after the dial, so it is stacked above it.
    auto* dialBox = new QWidget(sidebar);
    dial = new CircularProgressBar(dialBox);
    nameControl(dial, QStringLiteral("rate.dial"), TextLocalizer::localize("RateContentFramesPerSecondDialTitle"));
    dial->setFixedSize(220, 220);
    fpsProgress = new ValueLabel(dialBox);
    nameControl(fpsProgress, QStringLiteral("rate.dialValue"), TextLocalizer::localize("RateContentFramesPerSecondTitle"));
    QFont large = fpsProgress->font();
    // Scales the label's own font instead of fixing a size: 10 points become 22.
    large.setPointSizeF(large.pointSizeF() * 2.2);
    fpsProgress->setFont(large);
    // The label covers the middle of the dial; without this attribute it would take the mouse
    // events meant for the dial below.
    fpsProgress->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* dialLayout = new QGridLayout(dialBox);
    dialLayout->setContentsMargins(0, dialDrop, 0, 0);
    dialLayout->addWidget(dial, 0, 0, Qt::AlignCenter);
    dialLayout->addWidget(fpsProgress, 0, 0, Qt::AlignCenter);

    // No validator is set, so any text can be entered; RateSection judges it once the edit is
    // committed.
    customFPS = new QLineEdit(sidebar);
    nameControl(customFPS, QStringLiteral("rate.fps"), TextLocalizer::localize("RateContentFramesPerSecondTitle"));
    customFPS->setAlignment(Qt::AlignRight);
    customFPS->setMaximumWidth(90);
    duration = new ValueLabel(sidebar);
    nameControl(duration, QStringLiteral("rate.duration"), TextLocalizer::localize("RateContentDurationTitle"));

    previewRange = new QComboBox(sidebar);
    nameControl(previewRange, QStringLiteral("rate.previewRange"), TextLocalizer::localize("RateContentPreviewRangeTitle"));
    corvane::setCaseList(*previewRange, previewRanges(), [](const ContentEncoding::PreviewRange& range) { return range.title(); });

    // Two forms instead of one, so that each stands under its own header with a gap between the
    // groups.
    auto* rateForm = new QFormLayout;
    rateForm->addRow(TextLocalizer::localize("RateContentFramesPerSecondTitle"), customFPS);
    rateForm->addRow(TextLocalizer::localize("RateContentDurationTitle"), duration);
    auto* previewForm = new QFormLayout;
    previewForm->addRow(TextLocalizer::localize("RateContentPreviewRangeTitle"), previewRange);

    auto* sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(16, 16, 16, 0);
    sidebarLayout->addWidget(SectionSidebarLayout::header("RateContentRateHeader", sidebar));
    sidebarLayout->addWidget(dialBox);
    sidebarLayout->addLayout(rateForm);
    sidebarLayout->addSpacing(16);
    sidebarLayout->addWidget(SectionSidebarLayout::header("RateContentPreviewHeader", sidebar));
    sidebarLayout->addLayout(previewForm);
    // The stretch takes the spare height and keeps the groups together at the top.
    sidebarLayout->addStretch(1);

    auto* layout = new SectionSidebarLayout(*this, QStringLiteral("rate"), *content, *sidebar, "RateContinueButton");
    // The button belongs to the layout, so this pointer is set last and continueButton() can be
    // used only after construction.
    continueAction = &layout->continueButton();
}

} // namespace vellora
