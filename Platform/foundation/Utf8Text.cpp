/*
 * Decodes the whole buffer statelessly, so a character cut off at its end is an error, not pending
 * input.
 */
#include "Platform/foundation/Utf8Text.h"

#include <QtCore/QStringDecoder>

namespace platform {

std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace platform
