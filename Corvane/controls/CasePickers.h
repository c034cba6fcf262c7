#pragma once

// Pop-up buttons (combo boxes) and segmented controls filled from a list of
// values, one entry per value, and read back as a value. An entry's tag is the
// value's offset in the list it was filled from, so reading and selecting take
// that same list (or the same enumeration). The first equal value wins; a value
// not in the list leaves the selection alone. An enumeration lists its cases
// with a static allValues().

#include "Platform/appkit/SegmentedControl.h"

#include <QtWidgets/QComboBox>

#include <cstddef>
#include <optional>
#include <vector>

namespace corvane {

// The tag of the selected pop-up item; none when no item is selected.
std::optional<int> selectedTag(const QComboBox& button);
void selectItemWithTag(QComboBox& button, int tag);
// Select the first or the last item; nothing without items.
void selectFirstItem(QComboBox& button);
void selectLastItem(QComboBox& button);

template <typename Enumeration>
std::vector<Enumeration> allCasesOf()
{
    const auto all = Enumeration::allValues();
    return std::vector<Enumeration>(all.begin(), all.end());
}

template <typename T, typename Label>
void setCaseList(QComboBox& button, const std::vector<T>& values, Label label)
{
    button.clear();
    for (std::size_t offset = 0; offset < values.size(); ++offset)
        button.addItem(label(values[offset]), static_cast<int>(offset));
}

template <typename T, typename Label>
void setCaseList(platform::SegmentedControl& control, const std::vector<T>& values, Label label)
{
    control.setSegmentCount(0);
    for (std::size_t offset = 0; offset < values.size(); ++offset) {
        const int segment = static_cast<int>(offset);
        control.setSegmentCount(segment + 1);
        control.setTag(segment, segment);
        control.setImage(segment, QIcon());
        control.setLabel(segment, label(values[offset]));
    }
}

template <typename T>
std::optional<T> caseAtTag(const std::vector<T>& values, std::optional<int> tag)
{
    if (!tag || *tag < 0 || static_cast<std::size_t>(*tag) >= values.size())
        return std::nullopt;
    return values[static_cast<std::size_t>(*tag)];
}

template <typename T>
std::optional<int> tagOfCase(const std::vector<T>& values, const T& value)
{
    for (std::size_t offset = 0; offset < values.size(); ++offset) {
        if (values[offset] == value)
            return static_cast<int>(offset);
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> selectedCase(const QComboBox& button, const std::vector<T>& values)
{
    return caseAtTag(values, selectedTag(button));
}

template <typename T>
std::optional<T> selectedCase(const platform::SegmentedControl& control, const std::vector<T>& values)
{
    return caseAtTag(values, std::optional<int>(control.selectedTag()));
}

template <typename T>
void selectCase(QComboBox& button, const std::vector<T>& values, const T& value)
{
    if (const auto tag = tagOfCase(values, value))
        selectItemWithTag(button, *tag);
}

template <typename T>
void selectCase(platform::SegmentedControl& control, const std::vector<T>& values, const T& value)
{
    if (const auto tag = tagOfCase(values, value))
        control.selectSegmentWithTag(*tag);
}

// The same over every case of an enumeration.
template <typename Enumeration, typename Control, typename Label>
void setCases(Control& control, Label label)
{
    setCaseList(control, allCasesOf<Enumeration>(), label);
}

template <typename Enumeration, typename Control>
std::optional<Enumeration> selectedCase(const Control& control)
{
    return selectedCase(control, allCasesOf<Enumeration>());
}

template <typename Enumeration, typename Control>
void selectCase(Control& control, Enumeration value)
{
    selectCase(control, allCasesOf<Enumeration>(), value);
}

} // namespace corvane
