/*
 * Builds JPEG images in memory and writes bytes to a temporary folder, for tests that need real
 * image files with a known colour and orientation.
 */
#pragma once

#include "testing/TemporaryFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <fstream>
#include <optional>
#include <string>

namespace vellora_testing {

// A JPEG of one colour, with an EXIF orientation when asked, right after its start marker.
inline QByteArray solidJpeg(QSize size, QColor color, std::optional<int> orientation = std::nullopt)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    if (orientation) {
        const char app1[] = {'\xFF', '\xE1', 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01,
            0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, static_cast<char>(*orientation), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        // The length is given because the array holds zero bytes, at which a plain character
        // pointer would end. Offset 2 lies just behind the two-byte start marker.
        jpeg.insert(2, QByteArray(app1, sizeof(app1)));
    }
    return jpeg;
}

inline QUrl writeFile(const TemporaryFolder& folder, const std::string& name, const QByteArray& bytes)
{
    // Zero bytes in the data survive this conversion, which copies by length.
    const auto path = folder.write(name, bytes.toStdString());
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

} // namespace vellora_testing
