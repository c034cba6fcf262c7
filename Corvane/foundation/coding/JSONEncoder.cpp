/*
 * Turns a built JSON tree into bytes, either compact or indented by two spaces. Invalid UTF-8
 * comes to light while the text is dumped, so its error carries an empty path.
 */
#include "Corvane/foundation/coding/JSONEncoder.h"

namespace corvane {

QByteArray JSONEncoder::serialize(const Json& json) const
{
    const int indent = outputFormatting.testFlag(prettyPrinted) ? 2 : -1;
    try {
        // nlohmann::json keeps its members sorted by name.
        const std::string text = outputFormatting.testFlag(sortedKeys) ? nlohmann::json(json).dump(indent) : json.dump(indent);
        return QByteArray::fromStdString(text);
    } catch (const nlohmann::json::type_error& error) {
        throw EncodingError({}, std::string("The value is not valid UTF-8 text: ") + error.what());
    }
}

} // namespace corvane
