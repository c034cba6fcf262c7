/*
 * Builds an expanding content area and a column of adjustment panels, and hands both to a
 * SectionSidebarLayout. That layout makes the scroll area and the continue button, and the view
 * keeps pointers to them for its accessors.
 */
#include "Vellora/app/sections/adjustments/AdjustmentsView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/SectionSidebarLayout.h"
#include "Vellora/app/views/adjustments/AdjustmentPanel.h"
#include "Vellora/app/views/adjustments/AdjustmentPanelTable.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

AdjustmentsView::AdjustmentsView(const std::shared_ptr<FramePlayer>& framePlayer, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("adjustments"));

    content = new QWidget(this);
    content->setObjectName(QStringLiteral("adjustments.content"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Made without a parent, because the sidebar layout below passes it to QScrollArea::setWidget,
    // which takes ownership.
    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("adjustments.panels"));
    auto* stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 4, 0, 4);
    stackLayout->setSpacing(0);
    sectionPanels = makeAdjustmentPanels(framePlayer, stack);
    for (std::size_t at = 0; at < sectionPanels.size(); ++at) {
        // Lines go between panels only: three panels get two.
        if (at > 0)
            stackLayout->addWidget(SectionSidebarLayout::separator(stack));
        stackLayout->addWidget(sectionPanels[at]);
    }
    // The stretch takes up spare height, so the panels stay together at the top.
    stackLayout->addStretch(1);

    auto* layout = new SectionSidebarLayout(*this, QStringLiteral("adjustments"), *content, *stack, "AdjustmentsContinueButton");
    scrollArea = &layout->sidebar();
    continueAction = &layout->continueButton();
}

} // namespace vellora
