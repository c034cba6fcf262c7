#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace platform {

// The text of `bytes` when they are whole UTF-8, else none. Bytes that end in
// the start of a character are no UTF-8: the character never comes. Every
// character is kept, a leading byte-order mark too (it may begin a name).
std::optional<QString> utf8Text(const QByteArray& bytes);

} // namespace platform
