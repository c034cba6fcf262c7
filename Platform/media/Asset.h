#pragma once

#include "Platform/media/AssetTrack.h"
#include "Platform/media/MediaTime.h"
#include "Platform/media/MediaType.h"
#include "Platform/media/MetadataItem.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

// What a movie file holds, read once when it is opened: its tracks, its
// duration and its metadata.
class Asset {
public:
    Asset(std::filesystem::path url, std::vector<AssetTrack> tracks, std::vector<MetadataItem> metadata, MediaTime duration);

    // Throws MediaError when the file cannot be read as a movie.
    static std::shared_ptr<Asset> load(const std::filesystem::path& url);

    const std::filesystem::path& url() const { return url_; }
    const std::vector<AssetTrack>& tracks() const { return tracks_; }
    std::vector<AssetTrack> tracksWithMediaType(const MediaType& mediaType) const;
    // Creation dates, locations and texts, each with its identifier
    // ("common/creationDate", "udta/%A9xyz", "mdta/<key>").
    const std::vector<MetadataItem>& metadata() const { return metadata_; }
    const MediaTime& duration() const { return duration_; }

private:
    std::filesystem::path url_;
    std::vector<AssetTrack> tracks_;
    std::vector<MetadataItem> metadata_;
    MediaTime duration_;
};

} // namespace platform
