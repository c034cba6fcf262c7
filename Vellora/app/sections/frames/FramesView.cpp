/*
 * Lays out the frames section: a container for the list or grid, which takes the spare width,
 * beside a sidebar of fixed width with the preview, the facts, the progress indicator and the
 * continue button. The child widgets are made without a parent and get one when a layout takes
 * them in, so a new one must be added to a layout too. The section fills in the values and
 * supplies the display through addContentView.
 */
#include "Vellora/app/sections/frames/FramesView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/views/common/ValueLabel.h"
#include "Vellora/app/views/frames/FrameSetView.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/SymbolOrNamedImage.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

QLabel* caption(const char* key)
{
    auto* label = new QLabel(TextLocalizer::localize(key));
    // The colour is a palette role, so captions follow the palette in use.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

FramesView::FramesView(QProgressBar& progressIndicator, QWidget* parent)
    : QWidget(parent)
    , contentContainer(new QWidget)
    , sidebar(new QWidget)
    , frameSet(new FrameSetView)
    , frameCount(new ValueLabel)
    , resolution(new ValueLabel)
    , continueToNext(new QPushButton(TextLocalizer::localize("FramesContentContinueButtonTitle")))
{
    setObjectName(QStringLiteral("frames"));
    contentContainer->setObjectName(QStringLiteral("frames.content"));
    sidebar->setObjectName(QStringLiteral("frames.sidebar"));
    nameControl(frameSet, QStringLiteral("frames.preview"), TextLocalizer::localize("FramesContentPreviewTitle"));
    nameControl(frameCount, QStringLiteral("frames.count"), TextLocalizer::localize("FramesContentFrameCountTitle"));
    nameControl(resolution, QStringLiteral("frames.resolution"), TextLocalizer::localize("FramesContentResolutionTitle"));
    nameControl(continueToNext, QStringLiteral("frames.continue"), continueToNext->text());
    if (auto image = corvane::symbolOrNamedImage(QStringLiteral("chevron.forward")))
        continueToNext->setIcon(*image);
    // Reversing the direction puts the icon after the text, so the chevron stands on the right.
    continueToNext->setLayoutDirection(Qt::RightToLeft);
    continueToNext->setDefault(true);
    // Only Tab gives it the keys: after a click Space still drives the player.
    continueToNext->setFocusPolicy(Qt::TabFocus);

    // addContentView casts the container's layout back to QGridLayout, so the two must change
    // together.
    auto* content = new QGridLayout(contentContainer);
    content->setContentsMargins(0, 0, 0, 0);

    sidebar->setFixedWidth(280);
    frameSet->setMinimumHeight(220);
    auto* facts = new QFormLayout;
    facts->setLabelAlignment(Qt::AlignLeft);
    facts->addRow(caption("FramesContentFrameCountTitle"), frameCount);
    facts->addRow(caption("FramesContentResolutionTitle"), resolution);
    auto* side = new QVBoxLayout(sidebar);
    side->setContentsMargins(12, 12, 12, 16);
    side->addWidget(frameSet, 1);
    side->addSpacing(8);
    side->addLayout(facts);
    side->addSpacing(12);
    // The indicator is made by the caller, but adding it here makes it a child of the sidebar,
    // which deletes it along with its other children.
    side->addWidget(&progressIndicator, 0, Qt::AlignHCenter);
    side->addWidget(continueToNext);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(contentContainer, 1);
    layout->addWidget(sidebar);
}

// Every view goes into the same cell, so two views would overlap, not share the space. A view
// already there is not taken out; that is left to its owner.
void FramesView::addContentView(QWidget* view)
{
    static_cast<QGridLayout*>(contentContainer->layout())->addWidget(view, 0, 0);
}

} // namespace vellora
