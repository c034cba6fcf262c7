#include "Vellora/app/sections/SectionSidebarLayout.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

SectionSidebarLayout::SectionSidebarLayout(QWidget& view, QWidget& content, QWidget& sidebarContents, QPushButton& continueButton,
                                           int sidebarWidth)
    : QHBoxLayout(&view)
    , scrollArea(new QScrollArea(&view))
{
    scrollArea->setWidget(&sidebarContents);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only Tab gives the sidebar or its button the keys. A click on a row that
    // takes no keys from a click hands them to the nearest enclosing control
    // that does, and the sidebar would scroll on the arrows meant for the
    // player; a clicked button would take Space.
    scrollArea->setFocusPolicy(Qt::TabFocus);
    continueButton.setFocusPolicy(Qt::TabFocus);

    auto* sidebarBox = new QWidget(&view);
    sidebarBox->setFixedWidth(sidebarWidth);
    auto* sidebarLayout = new QVBoxLayout(sidebarBox);
    sidebarLayout->setContentsMargins(0, 0, 0, 12);
    sidebarLayout->addWidget(scrollArea, 1);
    sidebarLayout->addWidget(&continueButton, 0, Qt::AlignHCenter);

    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    addWidget(&content, 1);
    auto* divider = new QFrame(&view);
    divider->setFrameShape(QFrame::VLine);
    divider->setForegroundRole(QPalette::Mid);
    addWidget(divider);
    addWidget(sidebarBox);
}

} // namespace vellora
