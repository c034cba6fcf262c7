#pragma once

#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"
#include "Corvane/foundation/files/UTIType.h"

#include <QtCore/QDateTime>
#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <cstddef>
#include <functional>
#include <memory>

namespace vellora {

// One frame of a time-lapse: an image file, identified by its URL alone, with
// the file's dates as they were when the frame was made. It never holds
// pixels; the image is read from the URL whenever it is needed. Copies share
// what the frame holds, which never changes: a time-lapse of many frames
// copies and compares its frame lists at each edit, and a copy is then one
// count and a comparison of copies one look.
class TimelapseFrame {
public:
    // Reads the file's dates; a date that cannot be read is the current time.
    // The file is not opened.
    explicit TimelapseFrame(QUrl url);
    // A frame moved from stays whole, as a copy.
    TimelapseFrame(const TimelapseFrame&) = default;
    TimelapseFrame& operator=(const TimelapseFrame&) = default;

    const QUrl& url() const { return held->url; }
    // The file's birth time where the file system records it, else its modification time.
    const QDateTime& creationDate() const { return held->created; }
    const QDateTime& modificationDate() const { return held->modified; }
    // The file name without its last extension.
    QString filename() const;

    // Equal when the URLs are, whatever the dates.
    bool operator==(const TimelapseFrame& other) const { return held == other.held || held->url == other.held->url; }

    // {"url": "<absolute URL>"}; decoding reads the dates from the file again.
    void encode(corvane::KeyedEncoder& container) const;
    static TimelapseFrame decode(const corvane::KeyedDecoder& container);

    // The type identifiers of the image formats our image reader decodes.
    static const QStringList& allowedTypes();
    static const QList<corvane::UTIType>& allowedUTITypes();

private:
    struct Held {
        QUrl url;
        QDateTime created;
        QDateTime modified;
    };
    std::shared_ptr<const Held> held;
};

inline size_t qHash(const TimelapseFrame& frame, size_t seed = 0) noexcept
{
    return qHash(frame.url(), seed);
}

} // namespace vellora

template <>
struct std::hash<vellora::TimelapseFrame> {
    std::size_t operator()(const vellora::TimelapseFrame& frame) const noexcept { return qHash(frame.url()); }
};
