/*
 * Builds the page's widgets in its constructor: a chart and its round button as the content, and a
 * sidebar with one form per group of settings. Both halves go to a SectionSidebarLayout, which
 * also supplies the continue button. The view connects no signals and stores no settings, so its
 * owner fills, reads and connects the controls through the header's accessors. The method lists
 * that fill the two pop-ups are public, so the owner can turn a pop-up's selection back into a
 * method.
 */
#include "Vellora/app/sections/blending/BlendingView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/SectionSidebarLayout.h"
#include "Vellora/app/views/buttons/CircularButton.h"
#include "Vellora/app/views/chart/LuminanceChartView.h"
#include "Vellora/model/ImageBlending.h"
#include "Vellora/model/ImageDeflickering.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/CasePickers.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

// Returns the pop-up without items; the constructor fills it right after. The role is the last
// part of the name, so "blendingMethod" gives "blending.blendingMethod".
QComboBox* popUp(const QString& role, const char* titleKey, QWidget* parent)
{
    auto* button = new QComboBox(parent);
    nameControl(button, QStringLiteral("blending.") + role, TextLocalizer::localize(titleKey));
    return button;
}

// A whole number of frames or passes, with its unit after it.
QLineEdit* numberField(const QString& role, const char* titleKey, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    nameControl(field, QStringLiteral("blending.") + role, TextLocalizer::localize(titleKey));
    field->setAlignment(Qt::AlignRight);
    // The cap stops the field from spreading over the form's width, so the unit that withUnit()
    // adds stays beside the number.
    field->setMaximumWidth(90);
    return field;
}

// Wraps the field in a row, whose layout makes the row the field's parent in place of the sidebar
// it was created with. A null unitKey leaves the label out, as for the passes.
QWidget* withUnit(QLineEdit* field, const char* unitKey, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // Without margins the row lines up with the pop-ups, which sit in the same form unwrapped.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    if (unitKey)
        layout->addWidget(new QLabel(TextLocalizer::localize(unitKey), row));
    // The stretch takes the spare width, so field and unit stay together at the row's start.
    layout->addStretch(1);
    return row;
}

} // namespace

// The order is the enumeration's own: reordering its cases also changes which tag stands for which
// method.
std::vector<ImageDeflickering::Method> BlendingView::deflickeringMethods()
{
    const auto all = ImageDeflickering::Method::allCases();
    return {all.begin(), all.end()};
}

std::vector<ImageBlending::Method> BlendingView::blendingMethods()
{
    const auto all = ImageBlending::Method::allCases();
    return {all.begin(), all.end()};
}

// The header gives the pointer members no initial value and its accessors dereference them
// unchecked, so the constructor has to assign each one.
BlendingView::BlendingView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("blending"));

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("blending.content"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    chart = new LuminanceChartView(content);
    nameControl(chart, QStringLiteral("blending.chart"), TextLocalizer::localize("BlendingContentChartTitle"));
    // Created after the chart because sibling widgets stack in order of creation: both share one
    // grid cell, and a chart made later would cover the button.
    chartButton = new CircularButton(content);
    nameControl(chartButton, QStringLiteral("blending.chartButton"), TextLocalizer::localize("BlendingContentGenerateChartTitle"));
    auto* contentLayout = new QGridLayout(content);
    contentLayout->setContentsMargins(12, 12, 12, 12);
    // The button lies over the middle of the chart.
    contentLayout->addWidget(chart, 0, 0);
    // With an alignment the button keeps its own size; without one the grid would stretch it
    // across the cell.
    contentLayout->addWidget(chartButton, 0, 0, Qt::AlignCenter);

    auto* sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("blending.settings"));

    deflickeringMode = popUp(QStringLiteral("deflickeringMethod"), "BlendingContentDeflickeringMethodTitle", sidebar);
    corvane::setCaseList(*deflickeringMode, deflickeringMethods(), [](const ImageDeflickering::Method& method) { return method.localizedDescription(); });
    deflickeringPasses = numberField(QStringLiteral("deflickeringPasses"), "BlendingContentDeflickeringPassesTitle", sidebar);
    deflickeringWindow = numberField(QStringLiteral("deflickeringWindow"), "BlendingContentDeflickeringWindowTitle", sidebar);
    blendingMode = popUp(QStringLiteral("blendingMethod"), "BlendingContentBlendingMethodTitle", sidebar);
    corvane::setCaseList(*blendingMode, blendingMethods(), [](const ImageBlending::Method& method) { return method.localizedDescription(); });
    blendingWindow = numberField(QStringLiteral("blendingWindow"), "BlendingContentBlendingWindowTitle", sidebar);

    auto* deflickeringForm = new QFormLayout;
    deflickeringForm->addRow(TextLocalizer::localize("ProfileKeyMethod"), deflickeringMode);
    deflickeringForm->addRow(TextLocalizer::localize("ProfileKeyPasses"), withUnit(deflickeringPasses, nullptr, sidebar));
    deflickeringForm->addRow(TextLocalizer::localize("ProfileKeyWindow"), withUnit(deflickeringWindow, "BlendingContentFramesUnit", sidebar));
    auto* blendingForm = new QFormLayout;
    blendingForm->addRow(TextLocalizer::localize("ProfileKeyMethod"), blendingMode);
    blendingForm->addRow(TextLocalizer::localize("ProfileKeyWindow"), withUnit(blendingWindow, "BlendingContentFramesUnit", sidebar));

    auto* sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(16, 16, 16, 0);
    sidebarLayout->addWidget(SectionSidebarLayout::header("ProfileHeaderDeflickering", sidebar));
    sidebarLayout->addLayout(deflickeringForm);
    sidebarLayout->addSpacing(16);
    sidebarLayout->addWidget(SectionSidebarLayout::header("ProfileHeaderBlending", sidebar));
    sidebarLayout->addLayout(blendingForm);
    // Pushes both groups to the top when the sidebar is taller than they are.
    sidebarLayout->addStretch(1);

    // Comes last because it takes both halves ready-made, and the continue button exists only once
    // this layout does.
    auto* layout = new SectionSidebarLayout(*this, QStringLiteral("blending"), *content, *sidebar, "BlendingContinueButton");
    continueAction = &layout->continueButton();
}

} // namespace vellora
