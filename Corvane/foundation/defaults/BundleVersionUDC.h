#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Corvane/foundation/dates/BundleVersion.h"

#include <optional>
#include <string>

namespace corvane {

// A bundle version, stored as its text "major.minor.patch". Every stored string
// (or number) reads as a version, since parsing never fails. A missing value
// written removes the entry.
struct BundleVersionUDC {
    using CodableType = BundleVersion;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
