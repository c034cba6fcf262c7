/*
 * Opens a movie through FFmpeg's demuxer and turns what it reports into a plain value object that
 * no longer needs the open file. Loading opens the container, probes the streams only when the
 * header leaves a video track's size or rate unknown, then collects tracks, duration and container
 * tags in one pass each. The helpers above the class convert FFmpeg's matrices, times and tags,
 * and report missing values as an identity transform or an invalid time.
 */
#include "Platform/media/Asset.h"

#include "Platform/media/FFmpegHandles.h"
#include "Platform/media/MediaError.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
}

#include <QtCore/QString>

namespace platform {

namespace {

AffineTransform transformFromDisplayMatrix(const AVStream& stream)
{
    const auto* matrix = reinterpret_cast<const std::int32_t*>(av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix)
        return AffineTransform::identity();
    // 16.16 fixed point, laid out a b u / c d v / tx ty w like the movie header.
    const auto fixed = [matrix](int index) { return matrix[index] / 65536.0; };
    // Indices 2, 5 and 8 are the u, v, w column, which an affine transform has no place for. A
    // quarter turn stored as 0, 65536, -65536, 0 gives a = 0, b = 1, c = -1, d = 0.
    return {fixed(0), fixed(1), fixed(3), fixed(4), fixed(6), fixed(7)};
}

MetadataItem textItem(const char* keySpace, std::string key, const char* value)
{
    MetadataItem item;
    item.keySpace = keySpace;
    item.key = std::move(key);
    item.stringValue = value;
    // Every value is tried as an ISO date, whatever its key; one that does not parse, such as a
    // location, stays text only.
    QDateTime date = QDateTime::fromString(QString::fromUtf8(value), Qt::ISODateWithMs);
    if (date.isValid())
        item.dateValue = date;
    return item;
}

// The demuxer names some atoms after their meaning; give them back their identifiers.
MetadataItem itemFromTag(const AVDictionaryEntry& tag)
{
    const std::string key = tag.key;
    if (key == "creation_time")
        return textItem(MetadataItem::commonKeySpace, "creationDate", tag.value);
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the "da"
    // of "day" would join the escape.
    if (key == "date")
        return textItem(MetadataItem::quickTimeUserDataKeySpace, "\xA9" "day", tag.value);
    if (key == "location")
        return textItem(MetadataItem::quickTimeUserDataKeySpace, "\xA9" "xyz", tag.value);
    return textItem(MetadataItem::quickTimeMetadataKeySpace, key, tag.value);
}

MediaTime timeFrom(std::int64_t value, AVRational timeBase)
{
    if (value == AV_NOPTS_VALUE || timeBase.den <= 0)
        return MediaTime::invalid();
    // A unit fraction maps straight to a timescale, so the time stays exact. Others are rounded to
    // microseconds: 30 units of 1001/30000 s become 1001000/1000000.
    if (timeBase.num == 1)
        return MediaTime::make(value, timeBase.den);
    return MediaTime::make(av_rescale_q(value, timeBase, AVRational{1, 1'000'000}), 1'000'000);
}

// False as well when there is no video stream, so a file with sound alone is still probed. Cover
// art is passed over, since it never becomes a track.
bool describesItsVideo(const AVFormatContext& format)
{
    bool hasVideo = false;
    for (unsigned index = 0; index < format.nb_streams; ++index) {
        const AVStream& stream = *format.streams[index];
        if (stream.codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        hasVideo = true;
        if (stream.codecpar->width <= 0 || stream.codecpar->height <= 0 || stream.avg_frame_rate.num <= 0 || stream.avg_frame_rate.den <= 0)
            return false;
    }
    return hasVideo;
}

} // namespace

Asset::Asset(std::filesystem::path url, std::vector<AssetTrack> tracks, std::vector<MetadataItem> metadata, MediaTime duration)
    : url_(std::move(url)), tracks_(std::move(tracks)), metadata_(std::move(metadata)), duration_(duration)
{
}

std::shared_ptr<Asset> Asset::load(const std::filesystem::path& url)
{
    ffmpeg::routeLogging();
    AVFormatContext* opened = nullptr;
    ffmpeg::throwIfError(avformat_open_input(&opened, url.c_str(), nullptr, nullptr), "Cannot open the movie " + url.string());
    // Taken over only after the check: on failure avformat_open_input frees the context itself and
    // leaves the pointer null.
    const ffmpeg::InputFormatHandle format(opened);
    // Probing the streams decodes frames, which takes long for a large movie;
    // a movie header that already gives every video track's size and rate needs none.
    if (!describesItsVideo(*format))
        ffmpeg::throwIfError(avformat_find_stream_info(format.get(), nullptr), "Cannot read the movie " + url.string());

    std::vector<AssetTrack> tracks;
    MediaTime duration = MediaTime::invalid();
    for (unsigned index = 0; index < format->nb_streams; ++index) {
        const AVStream& stream = *format->streams[index];
        const AVCodecParameters& parameters = *stream.codecpar;
        if (parameters.codec_type != AVMEDIA_TYPE_VIDEO && parameters.codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        if (stream.disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        AssetTrack track;
        track.mediaType = parameters.codec_type == AVMEDIA_TYPE_VIDEO ? MediaType::video : MediaType::audio;
        if (track.mediaType == MediaType::video) {
            track.nominalFrameRate = stream.avg_frame_rate.den > 0 ? static_cast<float>(av_q2d(stream.avg_frame_rate)) : 0.0f;
            track.naturalSize = {static_cast<double>(parameters.width), static_cast<double>(parameters.height)};
            track.preferredTransform = transformFromDisplayMatrix(stream);
        }
        tracks.push_back(track);
        const MediaTime trackDuration = timeFrom(stream.duration, stream.time_base);
        // The longest track decides: 5 s of video with 5.2 s of sound gives 5.2 s. The first
        // numeric time replaces the invalid start value without being compared with it.
        if (trackDuration.isNumeric() && (!duration.isNumeric() || trackDuration > duration))
            duration = trackDuration;
    }
    // Used only when no kept track states a duration; if the container has none either, the result
    // stays invalid.
    if (!duration.isNumeric())
        duration = timeFrom(format->duration, AVRational{1, AV_TIME_BASE});

    std::vector<MetadataItem> metadata;
    const AVDictionaryEntry* tag = nullptr;
    // Each call resumes after the entry passed in, so the null start gives the first tag and a
    // null result ends the walk.
    while ((tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
        metadata.push_back(itemFromTag(*tag));
    return std::make_shared<Asset>(url, std::move(tracks), std::move(metadata), duration);
}

std::vector<AssetTrack> Asset::tracksWithMediaType(const MediaType& mediaType) const
{
    std::vector<AssetTrack> matching;
    for (const AssetTrack& track : tracks_) {
        if (track.mediaType == mediaType)
            matching.push_back(track);
    }
    return matching;
}

} // namespace platform
