#pragma once

#include <QtCore/QString>

namespace platform {

// The user's own folder for temporary files: "<cache home>/<main bundle
// identifier>/tmp", private to the user (0700), owned by the user and no
// symbolic link. When that folder cannot be made so (someone else planted it,
// or a link stands there), a fresh folder with an unpredictable name in the
// system's temporary folder serves for the rest of the process; a predictable
// path in the shared /tmp is never used.
class TemporaryDirectory {
public:
    static QString path();
};

} // namespace platform
