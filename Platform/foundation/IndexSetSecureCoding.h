#pragma once

#include "Platform/foundation/ArchiveCoder.h"
#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/SecureCoding.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

// An index set in a keyed archive (how dragged rows travel): its members as an
// array of integers. Anything but non-negative integers in int range leaves
// the set undecoded.
template <>
struct SecureCoding<IndexSet> {
    static constexpr std::string_view className = "IndexSet";

    static void encode(const IndexSet& set, ArchiveCoder& coder)
    {
        PropertyListValue::Array indexes;
        indexes.reserve(static_cast<std::size_t>(set.count()));
        for (const int index : set)
            indexes.emplace_back(index);
        coder.encodeObject(PropertyListValue(std::move(indexes)), "indexes");
    }

    static std::optional<IndexSet> decode(const ArchiveCoder& coder)
    {
        const auto indexes = coder.decodeObject("indexes");
        if (!indexes || !indexes->array())
            return std::nullopt;
        std::vector<int> members;
        members.reserve(indexes->array()->size());
        for (const auto& index : *indexes->array()) {
            if (!index.integer() || *index.integer() < 0 || *index.integer() > std::numeric_limits<int>::max())
                return std::nullopt;
            members.push_back(static_cast<int>(*index.integer()));
        }
        // In order, so building the set stays linear whatever order the archive holds.
        std::sort(members.begin(), members.end());
        return IndexSet(members.begin(), members.end());
    }
};

} // namespace platform
