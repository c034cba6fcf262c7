/*
 * Sets up the table that lists a time-lapse's frames and, when it appears, scrolls to the
 * selection. The constructor styles the table, passes it to setUpItemView, and only then sizes the
 * columns: a header has sections to size only once its view has a model.
 */
#include "Vellora/app/sections/frames/FramesListViewController.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/views/frames/RightClickTableView.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"

#include <QtWidgets/QHeaderView>

namespace vellora {

FramesListViewController::FramesListViewController(FramesSection& section)
    : FramesDisplayViewController(section, QString::fromLatin1(draggedRowTypePrefix), false)
    , table(new RightClickTableView)
{
    nameControl(table, QStringLiteral("frames.list"), TextLocalizer::localize(QStringLiteral("FramesListTitle")));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->setFrameShape(QFrame::NoFrame);
    table->verticalHeader()->hide();
    // Every row gets the same height, the font's height plus 6 pixels, so no row is measured.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setUpItemView(table);
    // Columns fit their contents once, from the longest texts, rather than
    // measuring every row of a long list.
    const QFontMetrics metrics = table->fontMetrics();
    // The sample has the 23 characters of dateText's format; a change of that format needs a new
    // sample here.
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("8888/88/88 88:88:88.888")) + 24;
    auto* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(0, metrics.horizontalAdvance(QStringLiteral("88888")) + 24);
    header->resizeSection(2, dateWidth);
    header->resizeSection(3, dateWidth);
    // The call without a section number sets the mode of all sections, so the file name's stretch
    // must come after it.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    table->scrollToTop();
}

void FramesListViewController::viewDidAppear()
{
    // Nothing scrolls when the selection is empty or its first index lies past the model's last
    // row.
    if (const auto first = timelapse().selection().first(); first && *first < model().rowCount())
        table->scrollTo(model().index(*first, 0));
    if (table->window())
        table->setFocus(Qt::OtherFocusReason);
}

} // namespace vellora
