#pragma once

class QThreadPool;

namespace platform {

// The pool every background task of ours runs on. It is not the system's
// global pool: the system runs short tasks of its own there, such as the
// parallel fills of a window's painting, which the main thread waits for, and
// those never queue behind a reading or a render of ours.
QThreadPool& workPool();

// The pool of work that may wait long on a disk the user did not just choose:
// a restored window's check of its frames, the decodes of frames for a reading
// or a render, the clean-up of what a killed process left. Its threads are its
// own, so however long such disks take to answer, the user's next step (an
// import, the profile list, a sort, a save) starts on workPool at once.
QThreadPool& diskWaitPool();

} // namespace platform
