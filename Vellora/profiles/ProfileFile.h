#pragma once

#include "Vellora/profiles/Profile.h"

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <memory>
#include <vector>

namespace vellora {

// A file of profiles exchanged between machines: a UTF-8 JSON object with a
// description and the profiles in list order, both required. A file comes from
// outside: it is read only up to a size bound, some 20,000 profiles, and its
// settings are decoded strictly, within the ranges the settings allow. What is
// written always reads back: a list past the bound is never written.
struct ProfileFile {
    struct CodingKeyCases {
        enum Case { description, profiles };
        static constexpr std::array<platform::RawValueCase<Case>, 2> rawValues{
            {{description, "description"}, {profiles, "profiles"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    static constexpr qint64 maximumSize = 32 * 1024 * 1024;

    QString description;
    std::vector<std::shared_ptr<Profile>> profiles;

    // Throws ProfileFileError when the item is no regular file, cannot be read
    // (the reason names the file), is too large or does not decode (the
    // reason names the faulty member). Never waits for a writer, yet reading
    // a disk may take its time: not on the main thread.
    static ProfileFile read(const QString& path);
    // Throws corvane::DecodingError.
    static ProfileFile decode(const QByteArray& data);

    // Pretty-printed JSON, "description" before "profiles".
    QByteArray encodedData() const;
    // Replaces the file at `path` atomically, readable by others as the umask
    // allows: a failed write leaves the old file as it was. Throws
    // ProfileFileError, whose reason names the file, or says that the
    // profiles take more than a file may hold (nothing is written then).
    void write(const QString& path) const;
};

} // namespace vellora
