#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// One of the eight handles of a rectangle: four corners, the middles of the
// left and right sides, the centres of the top and bottom sides (y up: top is
// maxY). The crop tool mirrors a handle dragged across the opposite side.
class RectAnchor {
public:
    enum Case : int {
        topLeft = 0,
        topRight = 1,
        bottomRight = 2,
        bottomLeft = 3,
        middleLeft = 4,
        topCenter = 5,
        middleRight = 6,
        bottomCenter = 7,
    };

    constexpr RectAnchor(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr int rawValue() const { return value_; }
    // 0...7; anything else gives none.
    static std::optional<RectAnchor> fromRawValue(int rawValue);

    static constexpr std::array<Case, 8> allValues()
    {
        return {topLeft, topRight, bottomRight, bottomLeft, middleLeft, topCenter, middleRight, bottomCenter};
    }
    static constexpr std::array<Case, 4> allCorners() { return {topLeft, topRight, bottomRight, bottomLeft}; }
    static constexpr std::array<Case, 2> allMiddles() { return {middleLeft, middleRight}; }
    static constexpr std::array<Case, 2> allCenters() { return {topCenter, bottomCenter}; }

    bool isTop() const { return value_ == topLeft || value_ == topRight || value_ == topCenter; }
    bool isBottom() const { return value_ == bottomRight || value_ == bottomLeft || value_ == bottomCenter; }
    bool isLeft() const { return value_ == topLeft || value_ == bottomLeft || value_ == middleLeft; }
    bool isRight() const { return value_ == topRight || value_ == bottomRight || value_ == middleRight; }
    bool isCorner() const { return value_ < 4; }
    bool isMiddle() const { return value_ == middleLeft || value_ == middleRight; }
    bool isCenter() const { return value_ == topCenter || value_ == bottomCenter; }

    // The anchor across the centre.
    RectAnchor opposed() const;
    // Mirrors top and bottom; the side middles stay.
    void flipVertical();
    // Mirrors left and right; the top and bottom centres stay.
    void flipHorizontal();

private:
    Case value_;
};

} // namespace corvane

template <>
struct std::hash<corvane::RectAnchor> {
    std::size_t operator()(corvane::RectAnchor anchor) const noexcept { return std::hash<int>{}(anchor.rawValue()); }
};
