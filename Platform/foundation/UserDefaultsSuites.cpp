/*
 * Keeps one UserDefaults object per suite name and writes changed suites from one background
 * thread. scheduleSave puts a suite in the pending set and wakes saveLoop, which lets the delay
 * pass and then saves the whole batch. suitesMutex guards the map, while pendingMutex guards the
 * pending set, the stop flag and the start of the thread. Suites stay in the map once opened, so
 * their pointers last as long as the registry.
 */
#include "Platform/foundation/UserDefaultsSuites.h"

#include "Platform/foundation/PlainFileName.h"

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStandardPaths>

#include <vector>

namespace platform {

UserDefaultsSuites& UserDefaultsSuites::shared()
{
    static UserDefaultsSuites suites;
    static std::once_flag flushWithApplication;
    // The application object goes before the static objects, and with it may
    // go the folders the suites live in, so unsaved changes are written then too.
    std::call_once(flushWithApplication, [] { qAddPostRoutine([] { shared().saveAll(); }); });
    return suites;
}

void UserDefaultsSuites::saveAll()
{
    std::lock_guard lock(suitesMutex);
    for (const auto& [name, suite] : suites)
        suite->saveNow();
}

UserDefaultsSuites::~UserDefaultsSuites()
{
    {
        std::lock_guard lock(pendingMutex);
        // Set under pendingMutex, so the saver cannot miss it between testing its condition and
        // going to sleep.
        stopping = true;
    }
    pendingChanged.notify_all();
    if (saver.joinable())
        saver.join();
    // The loop returns on stopping without draining the pending set; what it left is written here.
    saveAll();
}

bool UserDefaultsSuites::isPlainFileName(const std::string& name)
{
    return name.size() <= 200 && platform::isPlainFileName(name);
}

std::filesystem::path UserDefaultsSuites::folder()
{
    // Honours XDG_CONFIG_HOME and falls back to ~/.config.
    const auto configuration = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(configuration.toStdString()) / "vellora";
}

UserDefaults* UserDefaultsSuites::suite(const std::string& name)
{
    if (!isPlainFileName(name))
        return nullptr;
    std::lock_guard lock(suitesMutex);
    auto& suite = suites[name];
    if (!suite)
        suite.reset(new UserDefaults(name, folder() / (name + ".json")));
    return suite.get();
}

void UserDefaultsSuites::scheduleSave(UserDefaults* suite)
{
    {
        std::unique_lock lock(pendingMutex);
        if (stopping) {
            // A change made during exit, after the saver has gone, is saved at once.
            lock.unlock();
            suite->saveNow();
            return;
        }
        pending.insert(suite);
        if (!saver.joinable())
            saver = std::thread([this] { saveLoop(); });
    }
    pendingChanged.notify_all();
}

void UserDefaultsSuites::saveLoop()
{
    std::unique_lock lock(pendingMutex);
    while (true) {
        pendingChanged.wait(lock, [this] { return stopping || !pending.empty(); });
        if (stopping)
            return;
        // Only stopping ends this wait early: further changes join the set without shortening or
        // extending the 50 ms.
        pendingChanged.wait_for(lock, coalescingDelay, [this] { return stopping; });
        if (stopping)
            return;
        const std::vector<UserDefaults*> toSave(pending.begin(), pending.end());
        pending.clear();
        // Unlocked while writing, so scheduleSave need not wait for the disk; a suite changed
        // meanwhile enters the emptied set for another pass.
        lock.unlock();
        for (auto* suite : toSave)
            suite->saveNow();
        lock.lock();
    }
}

} // namespace platform
