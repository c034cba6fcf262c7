#pragma once

#include <string>
#include <vector>

using Letters = std::vector<std::string>;

// One element per character: "abc" gives {"a", "b", "c"}.
inline Letters letters(const std::string& text)
{
    Letters result;
    for (const char c : text)
        result.emplace_back(1, c);
    return result;
}
