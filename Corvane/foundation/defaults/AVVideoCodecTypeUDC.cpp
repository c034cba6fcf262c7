/*
 * Keeps a video codec type in the defaults as its raw string, with a missing entry standing for
 * none.
 */
#include "Corvane/foundation/defaults/AVVideoCodecTypeUDC.h"

namespace corvane {

std::optional<AVVideoCodecTypeUDC::CodableType> AVVideoCodecTypeUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto text = store.stringForKey(name);
    if (!text)
        return std::nullopt;
    return platform::VideoCodecType{text->toStdString()};
}

void AVVideoCodecTypeUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // Returning here also keeps the dereference below from reaching an empty optional.
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, QString::fromStdString(value->rawValue));
}

} // namespace corvane
