#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace corvane {

// A set of rectangle corners as a bit mask. Any raw value is kept as given,
// bits beyond the four corners included.
class RectCorners {
public:
    static const RectCorners topLeft;
    static const RectCorners bottomLeft;
    static const RectCorners topRight;
    static const RectCorners bottomRight;
    static const RectCorners allValues;

    constexpr RectCorners() = default;
    constexpr explicit RectCorners(std::int64_t rawValue) : rawValue_(rawValue) {}
    // The union of the members.
    constexpr RectCorners(std::initializer_list<RectCorners> members)
    {
        for (const RectCorners member : members)
            rawValue_ |= member.rawValue_;
    }

    constexpr std::int64_t rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    constexpr bool contains(RectCorners member) const { return (rawValue_ & member.rawValue_) == member.rawValue_; }
    constexpr bool isSubset(RectCorners other) const { return (rawValue_ & ~other.rawValue_) == 0; }
    constexpr bool isDisjoint(RectCorners other) const { return (rawValue_ & other.rawValue_) == 0; }

    constexpr RectCorners unionWith(RectCorners other) const { return RectCorners(rawValue_ | other.rawValue_); }
    constexpr RectCorners intersection(RectCorners other) const { return RectCorners(rawValue_ & other.rawValue_); }
    constexpr RectCorners symmetricDifference(RectCorners other) const
    {
        return RectCorners(rawValue_ ^ other.rawValue_);
    }
    constexpr RectCorners subtracting(RectCorners other) const { return RectCorners(rawValue_ & ~other.rawValue_); }

    // Whether the member was newly inserted, and the member as now held.
    constexpr std::pair<bool, RectCorners> insert(RectCorners member)
    {
        const bool inserted = !contains(member);
        rawValue_ |= member.rawValue_;
        return {inserted, member};
    }
    // The part of the member that was held, or none when nothing of it was.
    constexpr std::optional<RectCorners> remove(RectCorners member)
    {
        const RectCorners removed = intersection(member);
        rawValue_ &= ~member.rawValue_;
        if (removed.isEmpty())
            return std::nullopt;
        return removed;
    }

    // Mirrored top to bottom; bits beyond the four corners are dropped.
    constexpr RectCorners flipped() const
    {
        const auto bits = static_cast<std::uint64_t>(rawValue_);
        return RectCorners(static_cast<std::int64_t>(((bits >> 1) & 5) | ((bits << 1) & 10)));
    }

    constexpr bool operator==(const RectCorners&) const = default;

private:
    std::int64_t rawValue_ = 0;
};

inline constexpr RectCorners RectCorners::topLeft{1};
inline constexpr RectCorners RectCorners::bottomLeft{2};
inline constexpr RectCorners RectCorners::topRight{4};
inline constexpr RectCorners RectCorners::bottomRight{8};
inline constexpr RectCorners RectCorners::allValues{15};

} // namespace corvane
