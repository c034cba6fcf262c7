#include "Platform/foundation/PrivateFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool PrivateFolder::make(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno == ENOENT) {
        const QString parent = QFileInfo(path).path();
        if (parent == path || !QDir().mkpath(parent))
            return false;
        ::mkdir(encoded.constData(), 0700);
    }
    // lstat: a link planted here is refused, not followed.
    struct stat status {};
    if (::lstat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    return (status.st_mode & 0777) == 0700 || ::chmod(encoded.constData(), 0700) == 0;
}

} // namespace platform
