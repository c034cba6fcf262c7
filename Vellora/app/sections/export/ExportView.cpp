/*
 * Builds the widget tree of the export section once, in the constructor: a progress area that
 * takes the spare width, a dividing line, and a scrolling form of fixed width. The small helpers
 * at the top make each kind of control and name it under a common prefix, so controls of one kind
 * behave alike. Widgets are created without a parent and get their owner when a layout or the
 * scroll area takes them in. The pop-ups are left without entries here, and the option groups are
 * built side by side with none of them hidden.
 */
#include "Vellora/app/sections/export/ExportView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/SectionSidebarLayout.h"
#include "Vellora/app/views/common/ValueLabel.h"
#include "Vellora/app/views/export/BigProgressIndicator.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/UserEdits.h"
#include "Platform/foundation/ValueLimits.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

// Shared by the ring and the label laid over it; the two must stay equal for the percentage to sit
// in the centre.
constexpr int ringSide = 260;

// Puts the role behind the section's prefix, so "percent" becomes "export.percent". The role is
// read as Latin-1 and has to differ for each control if the names are to stay distinct.
QString controlName(const char* role)
{
    return QStringLiteral("export.") + QString::fromLatin1(role);
}

// The same key can serve for the control's title and for the label of its form row.
QComboBox* popUp(const char* role, const char* titleKey)
{
    auto* button = new QComboBox;
    // The width hint comes from the minimum contents length, not from the entries, so a long entry
    // filled in later can't push the form wider than the sidebar.
    button->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    nameControl(button, controlName(role), TextLocalizer::localize(titleKey));
    return button;
}

QLineEdit* textField(const char* role, const char* titleKey)
{
    auto* field = new QLineEdit;
    nameControl(field, controlName(role), TextLocalizer::localize(titleKey));
    return field;
}

QSpinBox* sizeField(const char* role, const char* titleKey)
{
    auto* field = new QSpinBox;
    // Sides an output may have; anything typed beyond is brought back within.
    field->setRange(static_cast<int>(platform::ValueLimits::imageSide.lower), static_cast<int>(platform::ValueLimits::imageSide.upper));
    // Hides the arrows only; the value can still be stepped with the keyboard.
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight);
    nameControl(field, controlName(role), TextLocalizer::localize(titleKey));
    return field;
}

QPushButton* runButton(const char* role, const char* titleKey)
{
    auto* button = new QPushButton(TextLocalizer::localize(titleKey));
    // Keeps short labels from giving narrow buttons; a longer translation can still widen its
    // button.
    button->setMinimumWidth(140);
    // Only Tab gives it the keys: Space after a click presses it no second time.
    button->setFocusPolicy(Qt::TabFocus);
    nameControl(button, controlName(role), button->text());
    return button;
}

// A group of rows that shows or hides as one.
QWidget* optionGroup(const char* role, QFormLayout*& rows)
{
    auto* group = new QWidget;
    group->setObjectName(controlName(role));
    // Constructing the layout on the group installs it there, so the group owns it. The caller's
    // pointer is redirected to these new rows.
    rows = new QFormLayout(group);
    // The group sits inside the form, which has margins of its own; a second set would indent
    // these rows against the others.
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return group;
}

} // namespace

// Left to right in the order of the calls. Only the progress area has a stretch factor, so
// widening the window leaves the sidebar as it is.
ExportView::ExportView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("export"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeProgressArea(), 1);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    // A plain frame line is drawn in the foreground colour, so the role makes it follow the
    // palette.
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);
    layout->addWidget(makeSidebar());
}

// Returns the area without a parent; the constructor's layout adopts it. The ring has to exist
// before the percentage label, which is its child.
QWidget* ExportView::makeProgressArea()
{
    auto* area = new QWidget;
    area->setObjectName(controlName("content"));

    ring = new BigProgressIndicator;
    ring->setFixedSize(ringSide, ringSide);
    nameControl(ring, controlName("progressRing"), TextLocalizer::localize("ExportContentProgressTitle"));
    // The percentage sits in the ring's hole.
    progressText = new ValueLabel(ring);
    nameControl(progressText, controlName("percent"), TextLocalizer::localize("ExportContentPercentTitle"));
    progressText->setAlignment(Qt::AlignCenter);
    QFont percentFont = progressText->font();
    // Scaled from the inherited font, so it follows the system size: 10 pt becomes 22 pt.
    percentFont.setPointSizeF(percentFont.pointSizeF() * 2.2);
    percentFont.setWeight(QFont::Light);
    progressText->setFont(percentFont);
    // No layout manages the ring's child, so its place is set by hand. This holds because the
    // ring's size is fixed.
    progressText->setGeometry(0, 0, ringSide, ringSide);

    // The status under the ring: the step the run is at, then how the export stands.
    headline = new ValueLabel;
    nameControl(headline, controlName("headline"), TextLocalizer::localize("ExportContentStepTitle"));
    headline->setAlignment(Qt::AlignCenter);
    QFont headlineFont = headline->font();
    // Again relative to the inherited size: 10 pt becomes 13 pt.
    headlineFont.setPointSizeF(headlineFont.pointSizeF() * 1.3);
    headlineFont.setBold(true);
    headline->setFont(headlineFont);
    subline = new ValueLabel;
    nameControl(subline, controlName("subline"), TextLocalizer::localize("ExportContentStatusTitle"));
    subline->setAlignment(Qt::AlignCenter);
    // A long status breaks into lines instead of forcing the area wider.
    subline->setWordWrap(true);
    subline->setForegroundRole(QPalette::PlaceholderText);

    exportVideo = runButton("exportVideo", "ExportContentExportButton");
    exportVideo->setDefault(true);
    cancelExport = runButton("cancelExport", "ExportContentCancelButton");
    exportAgain = runButton("exportAgain", "ExportContentExportAgainButton");
    showInFinder = runButton("showInFinder", "ExportContentShowInFinderButton");
    auto* buttons = new QHBoxLayout;
    // Stretches at both ends keep the row centred, also when some of the buttons are hidden and
    // take no room.
    buttons->addStretch(1);
    for (QPushButton* button : {exportVideo, cancelExport, exportAgain, showInFinder})
        buttons->addWidget(button);
    buttons->addStretch(1);

    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // Matches the stretch at the bottom, so the whole column stays centred vertically.
    column->addStretch(1);
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(headline);
    column->addWidget(subline);
    column->addSpacing(12);
    column->addLayout(buttons);
    column->addStretch(1);
    return area;
}

// Fills the form from top to bottom in the order of the calls, then wraps it in the scroll area
// that is returned.
QWidget* ExportView::makeSidebar()
{
    auto* form = new QWidget;
    form->setObjectName(controlName("form"));
    auto* rows = new QFormLayout(form);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    content = popUp("content", "ExportContentContentLabel");
    rows->addRow(TextLocalizer::localize("ExportContentContentLabel"), content);
    filename = textField("filename", "ExportContentFilenameLabel");
    rows->addRow(TextLocalizer::localize("ExportContentFilenameLabel"), filename);

    destination = textField("destination", "ExportContentDestinationLabel");
    corvane::makeReadOnly(*destination);
    // The path is only displayed, so neither Tab nor a click stops here; the button beside it
    // takes the keys instead.
    destination->setFocusPolicy(Qt::NoFocus);
    chooseDestination = new QPushButton(TextLocalizer::localize("ExportContentChooseDestinationButton"));
    chooseDestination->setFocusPolicy(Qt::TabFocus);
    nameControl(chooseDestination, controlName("chooseDestination"), chooseDestination->text());
    auto* destinationRow = new QHBoxLayout;
    destinationRow->addWidget(destination, 1);
    destinationRow->addWidget(chooseDestination);
    rows->addRow(TextLocalizer::localize("ExportContentDestinationLabel"), destinationRow);
    rows->addRow(SectionSidebarLayout::separator());

    // Reused for all three groups: each optionGroup call points it at the new group's rows, so a
    // group's rows must be added before the next call.
    QFormLayout* groupRows = nullptr;
    tableOptions = optionGroup("tableOptions", groupRows);
    tableType = popUp("tableType", "ExportContentTableTypeLabel");
    groupRows->addRow(TextLocalizer::localize("ExportContentTableTypeLabel"), tableType);
    // Added without a label, the group spans both columns and brings its own label column.
    rows->addRow(tableOptions);

    imageOptions = optionGroup("imageOptions", groupRows);
    imageType = popUp("imageType", "ExportContentImageTypeLabel");
    groupRows->addRow(TextLocalizer::localize("ExportContentImageTypeLabel"), imageType);
    rows->addRow(imageOptions);

    videoOptions = optionGroup("videoOptions", groupRows);
    videoType = popUp("videoType", "ExportContentVideoTypeLabel");
    groupRows->addRow(TextLocalizer::localize("ExportContentVideoTypeLabel"), videoType);
    codecType = popUp("codecType", "ExportContentCodecLabel");
    groupRows->addRow(TextLocalizer::localize("ExportContentCodecLabel"), codecType);
    // Only a movie carries the metadata.
    groupRows->addRow(SectionSidebarLayout::separator());
    author = textField("author", "ExportContentAuthorLabel");
    groupRows->addRow(TextLocalizer::localize("ExportContentAuthorLabel"), author);
    title = textField("title", "ExportContentTitleLabel");
    groupRows->addRow(TextLocalizer::localize("ExportContentTitleLabel"), title);
    description = textField("description", "ExportContentDescriptionLabel");
    groupRows->addRow(TextLocalizer::localize("ExportContentDescriptionLabel"), description);
    groupRows->addRow(SectionSidebarLayout::separator());
    rows->addRow(videoOptions);

    // These rows belong to the outer form, so hiding an option group doesn't hide them.
    background = popUp("background", "ExportContentBackgroundLabel");
    rows->addRow(TextLocalizer::localize("ExportContentBackgroundLabel"), background);
    aspect = popUp("aspect", "ExportContentAspectLabel");
    rows->addRow(TextLocalizer::localize("ExportContentAspectLabel"), aspect);
    resolution = popUp("resolution", "ExportContentResolutionLabel");
    rows->addRow(TextLocalizer::localize("ExportContentResolutionLabel"), resolution);
    // One container for both sides and the sign between them, so the size can be shown or hidden
    // with a single call.
    resolutionSize = new QWidget;
    resolutionSize->setObjectName(controlName("resolutionSize"));
    resolutionWidth = sizeField("resolutionWidth", "ExportContentWidthLabel");
    resolutionHeight = sizeField("resolutionHeight", "ExportContentHeightLabel");
    auto* sizeRow = new QHBoxLayout(resolutionSize);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->addWidget(resolutionWidth, 1);
    sizeRow->addWidget(new QLabel(QStringLiteral("×")));
    sizeRow->addWidget(resolutionHeight, 1);
    // The empty label keeps the size fields in the field column, right under the resolution
    // pop-up.
    rows->addRow(QString(), resolutionSize);

    auto* scrollArea = new QScrollArea;
    scrollArea->setObjectName(controlName("sidebar"));
    // Set after the form's layout is in place, as QScrollArea requires; the scroll area then owns
    // the form.
    scrollArea->setWidget(form);
    // Lets the form follow the viewport's width instead of staying at its own size hint.
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Anything wider than the sidebar would be cut off with no way to scroll to it, so the rows
    // must be able to shrink.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setFixedWidth(SectionSidebarLayout::standardSidebarWidth);
    return scrollArea;
}

} // namespace vellora
