#include "Vellora/app/sections/SectionSidebarLayout.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

SectionSidebarLayout::SectionSidebarLayout(QWidget& view, const QString& role, QWidget& content, QWidget& sidebarContents,
                                           const char* continueTitleKey, int sidebarWidth)
    : QHBoxLayout(&view)
    , continueAction(new QPushButton(TextLocalizer::localize(continueTitleKey), &view))
    , scrollArea(new QScrollArea(&view))
{
    nameControl(continueAction, role + QStringLiteral(".continue"), continueAction->text());
    continueAction->setDefault(true);

    scrollArea->setObjectName(role + QStringLiteral(".sidebar"));
    scrollArea->setWidget(&sidebarContents);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only Tab gives the sidebar or its button the keys. A click on a row that
    // takes no keys from a click hands them to the nearest enclosing control
    // that does, and the sidebar would scroll on the arrows meant for the
    // player; a clicked button would take Space.
    scrollArea->setFocusPolicy(Qt::TabFocus);
    continueAction->setFocusPolicy(Qt::TabFocus);

    auto* sidebarBox = new QWidget(&view);
    sidebarBox->setFixedWidth(sidebarWidth);
    auto* sidebarLayout = new QVBoxLayout(sidebarBox);
    sidebarLayout->setContentsMargins(0, 0, 0, 12);
    sidebarLayout->addWidget(scrollArea, 1);
    sidebarLayout->addWidget(continueAction, 0, Qt::AlignHCenter);

    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    addWidget(&content, 1);
    auto* divider = new QFrame(&view);
    divider->setFrameShape(QFrame::VLine);
    divider->setForegroundRole(QPalette::Mid);
    addWidget(divider);
    addWidget(sidebarBox);
}

QLabel* SectionSidebarLayout::header(const char* key, QWidget* parent)
{
    auto* label = new QLabel(TextLocalizer::localize(key), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QFrame* SectionSidebarLayout::separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace vellora
