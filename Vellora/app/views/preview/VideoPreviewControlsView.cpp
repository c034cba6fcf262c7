/*
 * Assembles a movie preview from top to bottom: a picture with a button over its middle, a line of
 * text, and a bar holding the transport buttons, a timeline and a time label. Everything is made
 * in the constructor and owned through Qt parents, so the getters' references hold as long as the
 * view does. No signals are connected here; whoever uses the view does that through the getters.
 */
#include "Vellora/app/views/preview/VideoPreviewControlsView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/views/buttons/CircularButton.h"
#include "Vellora/app/views/common/ValueLabel.h"
#include "Vellora/app/views/preview/VideoPreviewEditorView.h"
#include "Vellora/app/views/preview/VideoPreviewSliderView.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

VideoPreviewControlsView::VideoPreviewControlsView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("preview"));

    auto* picture = new QWidget(this);
    editor = new VideoPreviewEditorView(picture);
    nameControl(editor, QStringLiteral("preview.picture"), TextLocalizer::localize("RateContentPreviewPictureToolTip"));
    editor->setToolTip(TextLocalizer::localize("RateContentPreviewPictureToolTip"));
    // Created after the editor, so as the later sibling it is stacked above it.
    previewButton = new CircularButton(picture);
    nameControl(previewButton, QStringLiteral("preview.generate"), TextLocalizer::localize("RateContentGenerateVideoTitle"));
    auto* pictureLayout = new QGridLayout(picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    // The button lies over the middle of the picture.
    pictureLayout->addWidget(editor, 0, 0);
    // Both widgets share one cell: the editor fills it, while the alignment keeps the button at
    // its own size.
    pictureLayout->addWidget(previewButton, 0, 0, Qt::AlignCenter);

    infoText = new QLabel(TextLocalizer::localize("RateContentPreviewInfo"), this);
    nameControl(infoText, QStringLiteral("preview.info"), TextLocalizer::localize("RateContentPreviewInfo"));
    infoText->setAlignment(Qt::AlignCenter);
    infoText->setForegroundRole(QPalette::PlaceholderText);

    bar = new PlayerToolbarView(this);
    // Has to come before the slider and the label are placed, since it creates the row they join;
    // its buttons get names such as "preview.playPause".
    QHBoxLayout& barLayout = bar->addTransportButtons(QStringLiteral("preview"));
    slider = new VideoPreviewSliderView(bar);
    nameControl(slider, QStringLiteral("preview.timeline"), TextLocalizer::localize("RateContentPreviewTimelineToolTip"));
    timeText = new ValueLabel(bar);
    nameControl(timeText, QStringLiteral("preview.time"), TextLocalizer::localize("RateContentPreviewTimeToolTip"));
    // Reserves the width of a full twelve-character time plus 8, measured in the font set now, so
    // a shorter text does not shrink the label and shift the slider's end.
    timeText->setMinimumWidth(timeText->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:000")) + 8);
    timeText->setAlignment(Qt::AlignCenter);

    // Only the slider stretches, so it takes the spare width of the bar.
    barLayout.addWidget(slider, 1);
    barLayout.addWidget(timeText);
    bar->setFixedHeight(PlayerToolbarView::barHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The picture takes all spare height; the text and the fixed-height bar do not stretch.
    layout->addWidget(picture, 1);
    layout->addWidget(infoText);
    layout->addWidget(bar);
}

} // namespace vellora
