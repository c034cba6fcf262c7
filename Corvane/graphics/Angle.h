#pragma once

#include <QtCore/QString>

#include <compare>

namespace corvane {

// A plane angle in radians, kept within one turn: every constructor and setter
// stores fmod(v, 2 pi), moved up by 2 pi when negative. Only += and -= store
// the raw sum or difference.
class Angle {
public:
    enum class AngleType { zero, acute, right, obtuse, straight, reflex };

    constexpr Angle() = default;
    static Angle fromRadians(double radians);
    static Angle fromDegrees(double degrees);
    static Angle zero() { return {}; }
    static Angle right();
    static Angle straight();

    // The plain conversions, without normalising.
    static double radiansToDegrees(double radians);
    static double degreesToRadians(double degrees);

    double radians() const { return value_; }
    void setRadians(double radians);
    double degrees() const;
    void setDegrees(double degrees);

    // Taken after reducing modulo a right angle: the complementary of 100 deg is 80 deg.
    Angle complementary() const;
    // Taken after reducing modulo a straight angle: the supplementary of 200 deg is 160 deg.
    Angle supplementary() const;
    Angle explementary() const;
    // Exact comparisons with pi/2 and pi; a negative or NaN raw value left by
    // += or -= is reflex.
    AngleType type() const;
    // "90.0 deg"
    QString description() const;

    Angle operator+(const Angle& other) const;
    Angle operator-(const Angle& other) const;
    Angle& operator+=(const Angle& other);
    Angle& operator-=(const Angle& other);
    bool operator==(const Angle& other) const { return value_ == other.value_; }
    std::partial_ordering operator<=>(const Angle& other) const { return value_ <=> other.value_; }

private:
    static double normalized(double radians);

    double value_ = 0;
};

} // namespace corvane
