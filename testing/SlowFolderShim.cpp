// Preloaded into a test process, it makes a folder answer as a disk that is
// slow to answer does (a USB disk spinning up, a network share): asking about
// a file directly inside a folder whose name ends in "-slow" (its stat) waits
// for as long as a file of the folder's name and ".held" lies beside it. Each
// such question is first noted, a line of the file's path, in a file of the
// folder's name and ".asked" beside it, so that a test sees what was asked.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr const char* slowSuffix = "-slow";

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The folder holding `path` when it is a slow one, else empty.
std::string slowFolder(const char* path)
{
    if (!path)
        return {};
    const char* slash = std::strrchr(path, '/');
    const std::string folder = slash ? std::string(path, static_cast<std::size_t>(slash - path)) : std::string();
    const std::size_t suffix = std::strlen(slowSuffix);
    if (folder.size() <= suffix || folder.compare(folder.size() - suffix, suffix, slowSuffix) != 0)
        return {};
    return folder;
}

void answerSlowly(const char* path)
{
    const std::string folder = slowFolder(path);
    if (folder.empty())
        return;
    const int asked = ::open((folder + ".asked").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (asked >= 0) {
        const std::string line = std::string(path) + "\n";
        static_cast<void>(::write(asked, line.data(), line.size()));
        ::close(asked);
    }
    const std::string held = folder + ".held";
    while (::access(held.c_str(), F_OK) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

extern "C" {

int stat(const char* path, struct stat* status)
{
    answerSlowly(path);
    return next<int (*)(const char*, struct stat*)>("stat")(path, status);
}

int stat64(const char* path, struct stat64* status)
{
    answerSlowly(path);
    return next<int (*)(const char*, struct stat64*)>("stat64")(path, status);
}

int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* status)
{
    answerSlowly(path);
    return next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx")(folder, path, flags, mask, status);
}

} // extern "C"
