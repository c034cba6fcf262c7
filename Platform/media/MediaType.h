#pragma once

#include <string>

namespace platform {

// The kind of data a track or writer input carries.
struct MediaType {
    std::string rawValue;

    static const MediaType video;
    static const MediaType audio;

    bool operator==(const MediaType&) const = default;
};

inline const MediaType MediaType::video{"vide"};
inline const MediaType MediaType::audio{"soun"};

} // namespace platform
