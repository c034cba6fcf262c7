#pragma once

#include <string>

namespace vellora_testing {

// "f<number>.png", the name tests give their numbered frames. Built by
// appending: the optimizer of GCC 12 takes a literal put before a number for
// copies that may overlap, and warns.
inline std::string frameFileName(int number)
{
    std::string name = "f";
    name += std::to_string(number);
    name += ".png";
    return name;
}

} // namespace vellora_testing
