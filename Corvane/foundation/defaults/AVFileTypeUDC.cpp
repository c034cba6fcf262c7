/*
 * Stores a media file type as its raw string and, when reading, checks that string against a fixed
 * list of types.
 */
#include "Corvane/foundation/defaults/AVFileTypeUDC.h"

#include <algorithm>
#include <iterator>

namespace corvane {

std::optional<AVFileTypeUDC::CodableType> AVFileTypeUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto text = store.stringForKey(name);
    if (!text)
        return std::nullopt;
    using platform::FileType;
    // A type absent from this list can still be written by encode but reads back as none, so a
    // newly supported type has to be added here.
    static const FileType known[] = {FileType::ac3, FileType::amr, FileType::dng, FileType::threeGPP, FileType::aifc, FileType::aiff,
        FileType::avci, FileType::heic, FileType::heif, FileType::jpeg, FileType::tiff, FileType::wave, FileType::threeGPP2,
        FileType::mpeg4, FileType::sunAU, FileType::appleM4A, FileType::appleM4V, FileType::mpegLayer3, FileType::enhancedAC3,
        FileType::quickTimeMovie, FileType::coreAudioFormat};
    const FileType fileType{text->toStdString()};
    if (std::find(std::begin(known), std::end(known), fileType) == std::end(known))
        return std::nullopt;
    return fileType;
}

void AVFileTypeUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // Removing the entry keeps a previously stored type from being read back after none was
    // written.
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, QString::fromStdString(value->rawValue));
}

} // namespace corvane
