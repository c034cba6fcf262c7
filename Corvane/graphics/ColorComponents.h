#pragma once

#include <QtCore/QString>

#include <initializer_list>

namespace corvane {

// "NAME(c1, c2, ...)" with each component as the shortest decimal text that
// reads back the same ("1.0", "0.5", "1e-05"): the description of every
// colour model.
QString colorDescription(const char* name, std::initializer_list<double> components);

// A unit real as a byte: times 255, clamped to 0 ... 255, rounded half away
// from zero. Not-a-number gives 0.
unsigned char unitToByte(double unit);

} // namespace corvane
