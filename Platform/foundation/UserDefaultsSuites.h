#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace platform {

class UserDefaults;

// The user-defaults suites open in this process, one object per suite name,
// and the background thread that saves changed suites. Unsaved changes are
// written when the Qt application object is destroyed and again at exit.
class UserDefaultsSuites {
public:
    static UserDefaultsSuites& shared();

    ~UserDefaultsSuites();
    UserDefaultsSuites(const UserDefaultsSuites&) = delete;
    UserDefaultsSuites& operator=(const UserDefaultsSuites&) = delete;

    // Opens the suite on first use; nullptr when the name is not a plain file name.
    UserDefaults* suite(const std::string& name);

    // Saves `suite` soon on the background thread; changes made meanwhile join that save.
    void scheduleSave(UserDefaults* suite);
    // Writes every suite's unsaved changes now.
    void saveAll();

private:
    UserDefaultsSuites() = default;

    static bool isPlainFileName(const std::string& name);
    static std::filesystem::path folder();
    void saveLoop();

    // How long a first change waits for others to join its save.
    static constexpr std::chrono::milliseconds coalescingDelay{50};

    std::mutex suitesMutex;
    std::map<std::string, std::unique_ptr<UserDefaults>> suites;

    std::mutex pendingMutex;
    std::condition_variable pendingChanged;
    std::set<UserDefaults*> pending;
    bool stopping = false;
    std::thread saver;
};

} // namespace platform
