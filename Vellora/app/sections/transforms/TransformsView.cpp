/*
 * Builds the sidebar of check rows and the empty content area of the transforms section. The rows
 * are added in three groups, for rotation, flip and crop, each below its header. The fixed rows
 * have their own members, while the ratio rows are generated from the ratio cases and kept in a
 * list whose order the section relies on. The view stores no choice; the section wires the buttons
 * and sets the marks.
 */
#include "Vellora/app/sections/transforms/TransformsView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/SectionSidebarLayout.h"
#include "Vellora/app/views/sidebar/SidebarCheckView.h"
#include "Vellora/model/ImageTransform.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

// Handed to the sidebar layout at the end of the constructor.
constexpr int choicesWidth = 240;

// The choices' rows run edge to edge; their headers keep a margin.
QLabel* choicesHeader(const char* key, QWidget* parent)
{
    // The surrounding layout has no side margins and no spacing, so these margins alone set the
    // header off from the edges and the rows.
    QLabel* label = SectionSidebarLayout::header(key, parent);
    label->setContentsMargins(8, 12, 8, 2);
    return label;
}

// Names both the row and the button inside it: the role "rotateLeft" gives "transforms.rotateLeft"
// and "transforms.rotateLeft.button".
SidebarCheckView* checkRow(const QString& role, const QString& title, QWidget* parent)
{
    auto* row = new SidebarCheckView(title, parent);
    row->setObjectName(QStringLiteral("transforms.") + role);
    nameControl(&row->checkButton(), QStringLiteral("transforms.%1.button").arg(role), title);
    return row;
}

// A plain literal selects this overload and is looked up as a localization key; a title that is
// already a QString goes to the one above and is shown as it is.
SidebarCheckView* checkRow(const QString& role, const char* titleKey, QWidget* parent)
{
    return checkRow(role, TextLocalizer::localize(QString::fromLatin1(titleKey)), parent);
}

} // namespace

TransformsView::TransformsView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transforms"));

    content = new QWidget(this);
    content->setObjectName(QStringLiteral("transforms.content"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* choices = new QWidget;
    choices->setObjectName(QStringLiteral("transforms.choices"));
    auto* choicesLayout = new QVBoxLayout(choices);
    choicesLayout->setContentsMargins(0, 0, 0, 8);
    choicesLayout->setSpacing(0);

    choicesLayout->addWidget(choicesHeader("TransformsRotationHeader", choices));
    rotateLeft = checkRow(QStringLiteral("rotateLeft"), "TransformsRotateLeft", choices);
    rotateRight = checkRow(QStringLiteral("rotateRight"), "TransformsRotateRight", choices);
    choicesLayout->addWidget(rotateLeft);
    choicesLayout->addWidget(rotateRight);

    choicesLayout->addWidget(choicesHeader("TransformsFlipHeader", choices));
    flipVertical = checkRow(QStringLiteral("flipVertical"), "TransformsFlipVertical", choices);
    flipHorizontal = checkRow(QStringLiteral("flipHorizontal"), "TransformsFlipHorizontal", choices);
    choicesLayout->addWidget(flipVertical);
    choicesLayout->addWidget(flipHorizontal);

    choicesLayout->addWidget(choicesHeader("TransformsCropHeader", choices));
    cropOriginal = checkRow(QStringLiteral("cropOriginal"), "TransformsCropOriginal", choices);
    cropFreeForm = checkRow(QStringLiteral("cropFreeForm"), "TransformsCropFreeForm", choices);
    choicesLayout->addWidget(cropOriginal);
    choicesLayout->addWidget(cropFreeForm);
    // Freeform has a row of its own above, so it is left out here. The order of the rest matters:
    // TransformsSection finds a row's action and its ratio by the row's place in this list.
    for (const auto& [ratio, rawValue] : ImageTransform::CropRatioCases::rawValues) {
        if (ratio == ImageTransform::CropRatio::freeform)
            continue;
        // The raw value is passed with its length and so need not end in a null character.
        SidebarCheckView* row = checkRow(QStringLiteral("crop.") + QString::fromLatin1(rawValue.data(), qsizetype(rawValue.size())),
                                         ImageTransform::CropRatio(ratio).localizedDescription(), choices);
        cropRatios.push_back(row);
        choicesLayout->addWidget(row);
    }
    choicesLayout->addStretch(1);

    auto* layout = new SectionSidebarLayout(*this, QStringLiteral("transforms"), *content, *choices, "TransformsContinueButton", choicesWidth);
    // The layout supplies the button, so the pointer can be set only after the layout exists.
    continueAction = &layout->continueButton();
}

} // namespace vellora
