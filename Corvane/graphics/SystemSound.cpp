#include "Corvane/graphics/SystemSound.h"

#include <canberra.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

#include <mutex>

namespace corvane {

namespace {

// The folders of the desktop's sound themes, the user's first.
QStringList soundFolders()
{
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(QDir(data).filePath(QStringLiteral("sounds/freedesktop/stereo")));
    return folders;
}

ca_context* sharedContext()
{
    static std::once_flag once;
    static ca_context* context = nullptr;
    std::call_once(once, [] {
        if (ca_context_create(&context) != CA_SUCCESS)
            context = nullptr;
    });
    return context;
}

std::mutex playerMutex;
SystemSound::Player installedPlayer;

} // namespace

std::optional<SystemSound> SystemSound::named(const QString& name)
{
    const QString eventId = name.toLower();
    for (const QString& folder : soundFolders()) {
        for (const char* extension : {".oga", ".ogg", ".wav"}) {
            const QString file = QDir(folder).filePath(eventId + QLatin1String(extension));
            if (QFileInfo(file).isFile())
                return SystemSound(name, file);
        }
    }
    return std::nullopt;
}

SystemSound::Player SystemSound::setPlayer(Player player)
{
    const std::lock_guard lock(playerMutex);
    std::swap(installedPlayer, player);
    return player;
}

bool SystemSound::play() const
{
    Player player;
    {
        const std::lock_guard lock(playerMutex);
        player = installedPlayer;
    }
    if (player)
        return player(*this);
    ca_context* context = sharedContext();
    if (context == nullptr)
        return false;
    return ca_context_play(context, 0, CA_PROP_EVENT_ID, soundName.toLower().toUtf8().constData(), CA_PROP_MEDIA_FILENAME,
               path.toUtf8().constData(), nullptr)
        == CA_SUCCESS;
}

} // namespace corvane
