/*
 * Wraps the key and arguments in a LocalizerRequest on the main bundle, which is fetched on the
 * first call and then reused.
 */
#include "Vellora/model/TextLocalizer.h"

#include "Vellora/model/LocalizerRequest.h"

namespace vellora {

QString TextLocalizer::localize(const QString& key, const std::vector<platform::FormatArgument>& arguments)
{
    static const platform::Bundle mainBundle = platform::Bundle::main();
    const LocalizerRequest request{mainBundle, std::nullopt, corvane::LocalizerString{key}, QString(), QString(), arguments};
    return request.localize();
}

} // namespace vellora
