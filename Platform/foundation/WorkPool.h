#pragma once

class QThreadPool;

namespace platform {

// The pool every background task of ours runs on. It is not the system's
// global pool: the system runs short tasks of its own there, such as the
// parallel fills of a window's painting, which the main thread waits for, and
// those never queue behind a reading or a render of ours.
QThreadPool& workPool();

} // namespace platform
