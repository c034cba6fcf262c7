// Feeds arbitrary bytes to the decoders of the edit and export settings, the
// JSON of restored windows and profile files. Decoding either fails with a
// DecodingError or gives a value that encodes and decodes back to itself;
// anything else (another exception, a crash, a hang, a sanitizer report) is
// a finding.

#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

template <typename Record>
void decodeAndRoundTrip(const QByteArray& data)
{
    std::optional<Record> decoded;
    try {
        decoded = corvane::JSONDecoder().decode<Record>(data);
    } catch (const corvane::DecodingError&) {
        return;
    }
    const QByteArray encoded = corvane::JSONEncoder().encode(*decoded);
    if (!(corvane::JSONDecoder().decode<Record>(encoded) == *decoded))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    decodeAndRoundTrip<vellora::TimelapseEdition>(data);
    decodeAndRoundTrip<vellora::TimelapseExport>(data);
    return 0;
}
