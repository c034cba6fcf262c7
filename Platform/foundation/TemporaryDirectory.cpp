/*
 * Tries the per-application cache folder anew on each call, and turns to the fallback only when
 * that fails; the fallback's static folder is created on first use and then shared.
 */
#include "Platform/foundation/TemporaryDirectory.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/PrivateFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

namespace platform {

namespace {

const QString& fallbackPath()
{
    // Made once per process; QTemporaryDir creates it 0700 under a random name
    // and removes it when the process ends.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellora-XXXXXX"));
    // Stays empty for the whole process when the folder could not be created, and callers then get
    // that empty path.
    static const QString path = folder.isValid() ? folder.path() : QString();
    return path;
}

} // namespace

QString TemporaryDirectory::path()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString identifier = Bundle::main().bundleIdentifier().value_or(QStringLiteral("vellora"));
    const QString application = cache + u'/' + identifier;
    const QString temporary = application + QStringLiteral("/tmp");
    // An empty cache location would give a path at the root, such as "/vellora/tmp"; the parent is
    // made before "tmp" inside it.
    if (!cache.isEmpty() && PrivateFolder::make(QFile::encodeName(application).toStdString())
        && PrivateFolder::make(QFile::encodeName(temporary).toStdString()))
        return temporary;
    return fallbackPath();
}

} // namespace platform
