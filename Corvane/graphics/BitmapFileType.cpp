/*
 * Maps a path extension to a file type by exact comparison after lowercasing.
 */
#include "Corvane/graphics/BitmapFileType.h"

#include <QtCore/QFileInfo>

namespace corvane {

std::optional<BitmapFileType> BitmapFileType::fromPathExtension(const QString& pathExtension)
{
    const QString extension = pathExtension.toLower();
    if (extension == u"png")
        return png;
    if (extension == u"jpg" || extension == u"jpeg")
        return jpeg;
    if (extension == u"tiff")
        return tiff;
    if (extension == u"gif")
        return gif;
    if (extension == u"bmp")
        return bmp;
    if (extension == u"jp2" || extension == u"j2k")
        return jpeg2000;
    return std::nullopt;
}

std::optional<BitmapFileType> BitmapFileType::fromUrl(const QUrl& url)
{
    // path() leaves out any query or fragment, and suffix() takes what follows the last dot:
    // "/a.b.PNG" gives "PNG". Without a dot the suffix is empty and matches no type.
    return fromPathExtension(QFileInfo(url.path()).suffix());
}

} // namespace corvane
