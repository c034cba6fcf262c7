/*
 * Stores an export's record as NUL-separated text and parses it back under strict checks. The
 * writer emits two or three fields, and the reader tells them apart by counting separators.
 * Parsing splits first and then vets each field, so one bad field discards the whole record.
 */
#include "Vellora/output/ExportRecord.h"

#include "Vellora/output/ImageFolderStaging.h"

#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/PartialFile.h"
#include "Platform/foundation/PlainFileName.h"
#include "Platform/foundation/SmallFileText.h"

#include <limits.h>

#include <stdexcept>

namespace vellora {

namespace fs = std::filesystem;

namespace {

// A staging folder's name, a path and a frames folder's name, divided by NUL
// bytes (no name holds one).
constexpr std::size_t longestRecord = NAME_MAX + 1 + PATH_MAX + 1 + NAME_MAX;

} // namespace

void ExportRecord::write(const fs::path& folder) const
{
    const auto path = folder / ImageFolderStaging::recordName;
    auto text = stagingName + '\0' + trashPlace.string();
    // Left out when empty, so the number of NUL bytes alone tells the reader whether this field
    // exists.
    if (!renamedInto.empty())
        text += '\0' + renamedInto;
    if (const auto failure = platform::AtomicFile::write(path, text))
        throw std::runtime_error("Cannot write " + path.string() + ": " + *failure);
}

std::optional<ExportRecord> ExportRecord::read(const fs::path& folder, const std::optional<fs::path>& trashPlaces)
{
    const auto text = platform::smallFileText(folder / ImageFolderStaging::recordName, longestRecord);
    const auto divide = text ? text->find('\0') : std::string::npos;
    if (divide == std::string::npos)
        return std::nullopt;
    // Records of exports that swap folders hold two fields.
    const auto last = text->find('\0', divide + 1);
    if (last != std::string::npos && text->find('\0', last + 1) != std::string::npos)
        return std::nullopt;
    // For "a\0/t/p\0f", divide is 1 and last is 6, so the place is the 4 characters from 2.
    // Without a second NUL the count is huge and substr stops at the end.
    ExportRecord record{text->substr(0, divide), text->substr(divide + 1, last - divide - 1),
        last == std::string::npos ? std::string() : text->substr(last + 1)};
    if (!platform::isPlainFileName(record.stagingName) || !platform::PartialFile::writerOf(record.stagingName))
        return std::nullopt;
    if (last != std::string::npos && !platform::isPlainFileName(record.renamedInto))
        return std::nullopt;
    const auto& place = record.trashPlace;
    // The parent is compared as path text, with no links resolved; an empty place needs no trash
    // folder.
    if (!place.empty() && (!trashPlaces || place.parent_path() != *trashPlaces || !platform::isPlainFileName(place.filename().string())))
        return std::nullopt;
    return record;
}

} // namespace vellora
