/*
 * Does angle arithmetic in radians and converts degrees on the way in and out. The factories, the
 * derived angles and the binary operators all end in setRadians, which reduces the value to one
 * turn. The compound operators bypass it, so comparisons and type can differ between a + b and a
 * += b.
 */
#include "Corvane/graphics/Angle.h"

#include "Corvane/foundation/text/ShortestDecimalText.h"
#include "Corvane/graphics/PiConstants.h"

#include <cmath>

namespace corvane {

namespace {
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double degreesPerRadian = 57.29577951308232;

// The value reduced modulo `period` into 0 ... period.
double reduced(double value, double period)
{
    const double remainder = std::fmod(value, period);
    // fmod keeps the sign of the value, so -30 deg over a full turn stays -30 and is moved up to
    // 330. An infinite or NaN value gives NaN.
    return remainder < 0 ? remainder + period : remainder;
}
} // namespace

double Angle::normalized(double radians)
{
    return reduced(radians, PI_2_1);
}

Angle Angle::fromRadians(double radians)
{
    Angle angle;
    angle.setRadians(radians);
    return angle;
}

Angle Angle::fromDegrees(double degrees)
{
    return fromRadians(degreesToRadians(degrees));
}

Angle Angle::right() { return fromRadians(PI_1_2); }
Angle Angle::straight() { return fromRadians(PI_1_1); }

double Angle::radiansToDegrees(double radians) { return radians * degreesPerRadian; }
double Angle::degreesToRadians(double degrees) { return degrees * radiansPerDegree; }

void Angle::setRadians(double radians) { value_ = normalized(radians); }
double Angle::degrees() const { return radiansToDegrees(value_); }
void Angle::setDegrees(double degrees) { setRadians(degreesToRadians(degrees)); }

Angle Angle::complementary() const
{
    return fromRadians(PI_1_2 - reduced(value_, PI_1_2));
}

Angle Angle::supplementary() const
{
    return fromRadians(PI_1_1 - reduced(value_, PI_1_1));
}

Angle Angle::explementary() const
{
    // Zero gives a full turn here, which fromRadians reduces back to zero.
    return fromRadians(PI_2_1 - value_);
}

Angle::AngleType Angle::type() const
{
    if (value_ == 0)
        return AngleType::zero;
    if (value_ > 0 && value_ < PI_1_2)
        return AngleType::acute;
    // Exact equality holds for right() because fmod returns a value smaller than the period
    // unchanged.
    if (value_ == PI_1_2)
        return AngleType::right;
    if (value_ > PI_1_2 && value_ < PI_1_1)
        return AngleType::obtuse;
    if (value_ == PI_1_1)
        return AngleType::straight;
    return AngleType::reflex;
}

QString Angle::description() const
{
    return shortestDecimalText(degrees()) + QStringLiteral(" deg");
}

Angle Angle::operator+(const Angle& other) const { return fromRadians(value_ + other.value_); }
Angle Angle::operator-(const Angle& other) const { return fromRadians(value_ - other.value_); }

Angle& Angle::operator+=(const Angle& other)
{
    // Adding 20 deg to 350 deg this way holds 370 deg, which type calls reflex, while operator+
    // gives 10 deg, which is acute.
    value_ += other.value_;
    return *this;
}

Angle& Angle::operator-=(const Angle& other)
{
    value_ -= other.value_;
    return *this;
}

} // namespace corvane
