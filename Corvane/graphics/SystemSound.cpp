#include "Corvane/graphics/SystemSound.h"

// The sound library declares its thread's own error handler outside its C linkage block.
extern "C" {
#include <alsa/asoundlib.h>
}
#include <canberra.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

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

void ignoreSoundLibraryError(const char*, int, const char*, int, const char*, va_list) {}

// Whether the system's default sound output opens. Its sound library tells
// each failure on standard error; on the sound thread it tells nothing.
bool defaultOutputOpens()
{
    snd_lib_error_set_local(&ignoreSoundLibraryError);
    snd_pcm_t* output = nullptr;
    if (snd_pcm_open(&output, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) != 0)
        return false;
    snd_pcm_close(output);
    return true;
}

// The desktop's event sound service, opened on the first sound of the run;
// none from then on where no sound output opens. Sound thread only.
ca_context* soundService()
{
    static const auto context = []() -> ca_context* {
        ca_context* opened = nullptr;
        if (!defaultOutputOpens() || ca_context_create(&opened) != CA_SUCCESS)
            return nullptr;
        if (ca_context_open(opened) != CA_SUCCESS) {
            ca_context_destroy(opened);
            return nullptr;
        }
        return opened;
    }();
    return context;
}

// The one thread sounds play on, one at a time. Nothing waits for it, not
// even the end of the process: a sound output that blocks holds this thread
// only. It and what it uses are never destroyed, so a sound still playing at
// exit finds them.
class SoundThread {
public:
    static SoundThread& shared()
    {
        static auto* thread = new SoundThread;
        return *thread;
    }

    // False, and the sound is dropped, while another one plays.
    bool play(std::function<void()> sound)
    {
        const std::lock_guard lock(mutex);
        if (pending || playing)
            return false;
        pending = std::move(sound);
        wake.notify_one();
        return true;
    }

    std::mutex playerMutex;
    SystemSound::Player installedPlayer;

private:
    SoundThread()
    {
        std::thread([this] { run(); }).detach();
    }

    [[noreturn]] void run()
    {
        for (;;) {
            std::function<void()> sound;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return pending != nullptr; });
                sound = std::move(pending);
                pending = nullptr;
                playing = true;
            }
            sound();
            const std::lock_guard lock(mutex);
            playing = false;
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> pending;
    bool playing = false;
};

// Plays on the sound thread, through the installed player or the sound service.
void playNow(const SystemSound& sound)
{
    SystemSound::Player player;
    {
        SoundThread& thread = SoundThread::shared();
        const std::lock_guard lock(thread.playerMutex);
        player = thread.installedPlayer;
    }
    if (player) {
        player(sound);
        return;
    }
    ca_context* context = soundService();
    ca_proplist* properties = nullptr;
    if (context == nullptr || ca_proplist_create(&properties) != CA_SUCCESS)
        return;
    ca_proplist_sets(properties, CA_PROP_EVENT_ID, sound.name().toLower().toUtf8().constData());
    ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME, sound.filePath().toUtf8().constData());
    // The thread stays busy until the sound has played, so sounds never overlap.
    std::promise<void> played;
    const int started = ca_context_play_full(
        context, 0, properties, [](ca_context*, std::uint32_t, int, void* done) { static_cast<std::promise<void>*>(done)->set_value(); }, &played);
    ca_proplist_destroy(properties);
    if (started == CA_SUCCESS)
        played.get_future().wait();
}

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
    SoundThread& thread = SoundThread::shared();
    const std::lock_guard lock(thread.playerMutex);
    std::swap(thread.installedPlayer, player);
    return player;
}

bool SystemSound::play() const
{
    return SoundThread::shared().play([sound = *this] { playNow(sound); });
}

bool SystemSound::play(const QString& name)
{
    return SoundThread::shared().play([name] {
        if (const auto sound = named(name))
            playNow(*sound);
    });
}

} // namespace corvane
