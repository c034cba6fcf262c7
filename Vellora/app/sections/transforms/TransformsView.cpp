#include "Vellora/app/sections/transforms/TransformsView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/views/sidebar/SidebarCheckView.h"
#include "Vellora/model/ImageTransform.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

constexpr int sidebarWidth = 240;

QLabel* header(const char* key, QWidget* parent)
{
    auto* label = new QLabel(TextLocalizer::localize(QString::fromLatin1(key)), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(8, 12, 8, 2);
    return label;
}

SidebarCheckView* checkRow(const QString& role, const QString& title, QWidget* parent)
{
    auto* row = new SidebarCheckView(title, parent);
    row->setObjectName(QStringLiteral("transforms.") + role);
    nameControl(&row->checkButton(), QStringLiteral("transforms.%1.button").arg(role), title);
    return row;
}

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

    choicesLayout->addWidget(header("TransformsRotationHeader", choices));
    rotateLeft = checkRow(QStringLiteral("rotateLeft"), "TransformsRotateLeft", choices);
    rotateRight = checkRow(QStringLiteral("rotateRight"), "TransformsRotateRight", choices);
    choicesLayout->addWidget(rotateLeft);
    choicesLayout->addWidget(rotateRight);

    choicesLayout->addWidget(header("TransformsFlipHeader", choices));
    flipVertical = checkRow(QStringLiteral("flipVertical"), "TransformsFlipVertical", choices);
    flipHorizontal = checkRow(QStringLiteral("flipHorizontal"), "TransformsFlipHorizontal", choices);
    choicesLayout->addWidget(flipVertical);
    choicesLayout->addWidget(flipHorizontal);

    choicesLayout->addWidget(header("TransformsCropHeader", choices));
    cropOriginal = checkRow(QStringLiteral("cropOriginal"), "TransformsCropOriginal", choices);
    cropFreeForm = checkRow(QStringLiteral("cropFreeForm"), "TransformsCropFreeForm", choices);
    choicesLayout->addWidget(cropOriginal);
    choicesLayout->addWidget(cropFreeForm);
    for (const auto& [ratio, rawValue] : ImageTransform::CropRatioCases::rawValues) {
        if (ratio == ImageTransform::CropRatio::freeform)
            continue;
        SidebarCheckView* row = checkRow(QStringLiteral("crop.") + QString::fromLatin1(rawValue.data(), qsizetype(rawValue.size())),
                                         ImageTransform::CropRatio(ratio).localizedDescription(), choices);
        cropRatios.push_back(row);
        choicesLayout->addWidget(row);
    }
    choicesLayout->addStretch(1);

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("transforms.sidebar"));
    scrollArea->setWidget(choices);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const QString continueTitle = TextLocalizer::localize(QStringLiteral("TransformsContinueButton"));
    continueAction = new QPushButton(continueTitle, this);
    nameControl(continueAction, QStringLiteral("transforms.continue"), continueTitle);
    continueAction->setDefault(true);

    auto* sidebarBox = new QWidget(this);
    sidebarBox->setFixedWidth(sidebarWidth);
    auto* sidebarLayout = new QVBoxLayout(sidebarBox);
    sidebarLayout->setContentsMargins(0, 0, 0, 12);
    sidebarLayout->addWidget(scrollArea, 1);
    sidebarLayout->addWidget(continueAction, 0, Qt::AlignHCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);
    layout->addWidget(sidebarBox);
}

} // namespace vellora
