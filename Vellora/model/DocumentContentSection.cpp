/*
 * Finds a section's neighbours from its place in the case list, so reordering that list changes
 * what previous and next return.
 */
#include "Vellora/model/DocumentContentSection.h"

#include <algorithm>

namespace vellora {

namespace {

std::size_t positionOf(DocumentContentSection section)
{
    const auto all = DocumentContentSection::allCases();
    return static_cast<std::size_t>(std::ranges::find(all, section) - all.begin());
}

} // namespace

std::optional<DocumentContentSection> DocumentContentSection::previous() const
{
    const std::size_t position = positionOf(*this);
    // Tested before subtracting: position is unsigned, so 0 - 1 would wrap round to a huge index.
    if (position == 0)
        return std::nullopt;
    return allCases()[position - 1];
}

std::optional<DocumentContentSection> DocumentContentSection::next() const
{
    const std::size_t position = positionOf(*this) + 1;
    // For export_, the last of six, position is 5 + 1 = 6, one past the end.
    if (position == caseCount)
        return std::nullopt;
    return allCases()[position];
}

} // namespace vellora
