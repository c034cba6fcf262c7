/*
 * Reads and selects combo box entries by an integer kept as item data, so a tag may differ from
 * the item's position.
 */
#include "Corvane/controls/CasePickers.h"

namespace corvane {

std::optional<int> selectedTag(const QComboBox& button)
{
    const int index = button.currentIndex();
    if (index < 0)
        return std::nullopt;
    bool isNumber = false;
    const int tag = button.itemData(index).toInt(&isNumber);
    // An item added without data, or with data that is no number, has no tag.
    return isNumber ? std::optional<int>(tag) : std::nullopt;
}

void selectItemWithTag(QComboBox& button, int tag)
{
    const int index = button.findData(tag);
    // findData() gives -1 for an unknown tag, and setting that index would clear the selection.
    if (index >= 0)
        button.setCurrentIndex(index);
}

void selectFirstItem(QComboBox& button)
{
    if (button.count() > 0)
        button.setCurrentIndex(0);
}

void selectLastItem(QComboBox& button)
{
    if (button.count() > 0)
        button.setCurrentIndex(button.count() - 1);
}

} // namespace corvane
