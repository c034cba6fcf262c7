#include "Vellora/app/sections/adjustments/AdjustmentsView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/SectionSidebarLayout.h"
#include "Vellora/app/views/adjustments/AdjustmentPanel.h"
#include "Vellora/app/views/adjustments/AdjustmentPanelTable.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

constexpr int sidebarWidth = 360;

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

AdjustmentsView::AdjustmentsView(const std::shared_ptr<FramePlayer>& framePlayer, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("adjustments"));

    content = new QWidget(this);
    content->setObjectName(QStringLiteral("adjustments.content"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("adjustments.panels"));
    auto* stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 4, 0, 4);
    stackLayout->setSpacing(0);
    sectionPanels = makeAdjustmentPanels(framePlayer, stack);
    for (std::size_t at = 0; at < sectionPanels.size(); ++at) {
        if (at > 0)
            stackLayout->addWidget(separator(stack));
        stackLayout->addWidget(sectionPanels[at]);
    }
    stackLayout->addStretch(1);

    const QString continueTitle = TextLocalizer::localize(QStringLiteral("AdjustmentsContinueButton"));
    continueAction = new QPushButton(continueTitle, this);
    nameControl(continueAction, QStringLiteral("adjustments.continue"), continueTitle);
    continueAction->setDefault(true);

    auto* layout = new SectionSidebarLayout(*this, *content, *stack, *continueAction, sidebarWidth);
    scrollArea = &layout->sidebar();
    scrollArea->setObjectName(QStringLiteral("adjustments.sidebar"));
}

} // namespace vellora
