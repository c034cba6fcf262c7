/*
 * Fills the table that drives the frames list: each entry joins a column's identifiers to a
 * captureless function that turns a frame and its number into a cell value.
 */
#include "Vellora/app/sections/frames/FramesListColumn.h"

#include "Vellora/model/TextLocalizer.h"

namespace vellora {

namespace {

QVariant dateText(const QDateTime& date)
{
    // An invalid date gives a null QVariant, not an empty string.
    if (!date.isValid())
        return {};
    return date.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
}

} // namespace

// Built once, on the first call. An entry's place is its column number, and
// FramesListViewController sizes columns by that number.
const std::array<FramesListColumn, 4>& FramesListColumn::all()
{
    static const std::array<FramesListColumn, 4> columns{{
        {"FrameIndexTableColumn", "FrameIndexTableCellView", [](const TimelapseFrame&, int number) { return QVariant(number); }},
        {"FrameFilenameTableColumn", "FrameFilenameTableCellView", [](const TimelapseFrame& frame, int) { return QVariant(frame.filename()); }},
        {"FrameCreationTableColumn", "FrameCreationTableCellView", [](const TimelapseFrame& frame, int) { return dateText(frame.creationDate()); }},
        {"FrameModificationTableColumn", "FrameModificationTableCellView",
            [](const TimelapseFrame& frame, int) { return dateText(frame.modificationDate()); }},
    }};
    return columns;
}

QString FramesListColumn::title() const
{
    return TextLocalizer::localize(QString::fromLatin1(columnIdentifier) + QStringLiteral("Title"));
}

} // namespace vellora
