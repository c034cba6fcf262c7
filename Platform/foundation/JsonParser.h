#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <limits>
#include <string_view>

namespace platform {

// Reads JSON that comes from outside the process (files, stored values) into a
// tree whose objects keep their members in the order written, as the last of
// two members of the same name is kept. Reading takes time linear in the text
// however wide its objects are, and the nesting is held to its bound while the
// tree is built, so no deeper tree ever exists: copying and destroying a tree
// recurse as deep as it nests. The text is the document alone: anything after
// it, a NUL byte included, makes it no JSON.
class JsonParser {
public:
    // Objects and arrays within each other, the outermost one counted. Every
    // document this application writes is a few levels deep (a window, its
    // edit settings, one adjustment's keyframes, a value).
    static constexpr int maximumDepth = 64;

    // Throws JsonParsingError, also once the text holds more than
    // `maximumValueCount` values, which bounds the memory a read takes, or
    // nests deeper than `depthBound`.
    static nlohmann::ordered_json parse(std::string_view text,
                                        std::size_t maximumValueCount = std::numeric_limits<std::size_t>::max(),
                                        int depthBound = maximumDepth);
};

} // namespace platform
