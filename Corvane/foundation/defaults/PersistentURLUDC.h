#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QUrl>

#include <optional>
#include <string>

namespace corvane {

// A file or folder URL that is to survive relaunches. This platform has no
// security-scoped bookmarks, so the stored "bookmark" is the item's absolute
// path as UTF-8 data: plain and sound, it carries no access rights, which the
// platform does not need. Creating it fails (and writes nothing) for a URL that
// is not a file URL or names no existing item; resolving it fails, with one
// line on standard output, when the item no longer exists. Subclasses may
// change either step.
class PersistentURLUDC {
public:
    using CodableType = QUrl;

    PersistentURLUDC() = default;
    virtual ~PersistentURLUDC() = default;

    virtual std::optional<QUrl> decode(platform::UserDefaults& store, const std::string& name) const;
    virtual void encode(const std::optional<QUrl>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
