#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace vellora {

// Work an object of the main thread has done off it, each piece on a thread of
// its own, handing its result back to the object on the main thread. When it
// goes, it waits for the pieces that still run, at most `endLimit`: a read
// stuck in the kernel (a file on a hung network mount) must not keep an ending
// application alive. A piece left running then ends alone and its result is
// dropped, so a piece holds what it uses and touches nothing of its owner;
// only its hand-back may. An ending application waits for the pieces of all
// its owners while its windows still paint (runningCount), and an owner's end
// waits no longer than what is left of the application's (ApplicationEnd).
// Main thread only, but for the pieces.
class DetachedWork {
public:
    // What a piece gives back: run on the main thread while the owner is there.
    using HandBack = std::function<void()>;
    using Piece = std::function<HandBack()>;

    DetachedWork(QObject* owner, std::chrono::milliseconds endLimit);
    ~DetachedWork();
    DetachedWork(const DetachedWork&) = delete;
    DetachedWork& operator=(const DetachedWork&) = delete;

    void start(Piece piece);

    // The pieces running now, of every owner. Any thread.
    static int runningCount();

private:
    struct Shared;

    std::shared_ptr<Shared> shared;
    std::chrono::milliseconds endLimit;
};

} // namespace vellora
