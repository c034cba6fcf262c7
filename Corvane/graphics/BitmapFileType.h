#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace corvane {

// The bitmap file types a displayed image can be saved as, told by a path
// extension. Only "tiff" names TIFF here ("tif" does not).
class BitmapFileType {
public:
    enum Case { tiff, bmp, gif, jpeg, png, jpeg2000 };

    constexpr BitmapFileType(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    // Case-insensitive: "png", "jpg", "jpeg", "tiff", "gif", "bmp", "jp2", "j2k".
    static std::optional<BitmapFileType> fromPathExtension(const QString& pathExtension);
    // By the extension of the URL's path.
    static std::optional<BitmapFileType> fromUrl(const QUrl& url);

private:
    Case value_;
};

} // namespace corvane
