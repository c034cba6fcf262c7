#include "Platform/foundation/TemporaryDirectory.h"

#include "Platform/foundation/Bundle.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Whether the item at `path` itself (not what a link points to) is a folder
// owned by this user; tightens it to 0700 when it is.
bool isOwnFolder(const QByteArray& path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    return (status.st_mode & 0777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

const QString& fallbackPath()
{
    // Made once per process; QTemporaryDir creates it 0700 under a random name.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellora-XXXXXX"));
    static const QString path = folder.isValid() ? folder.path() : QString();
    return path;
}

} // namespace

bool TemporaryDirectory::makePrivateFolder(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno == ENOENT) {
        const QString parent = QFileInfo(path).path();
        if (parent == path || !QDir().mkpath(parent))
            return false;
        ::mkdir(encoded.constData(), 0700);
    }
    return isOwnFolder(encoded);
}

QString TemporaryDirectory::path()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString identifier = Bundle::main().bundleIdentifier().value_or(QStringLiteral("vellora"));
    const QString application = cache + u'/' + identifier;
    const QString temporary = application + QStringLiteral("/tmp");
    if (!cache.isEmpty() && makePrivateFolder(application) && makePrivateFolder(temporary))
        return temporary;
    return fallbackPath();
}

} // namespace platform
