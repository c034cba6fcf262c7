#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace corvane {

// JSON as the coding layer builds it: object members stay in the order they
// are written, so a record's keys come out in its field order.
using Json = nlohmann::ordered_json;

// The keys (and "Index <n>" for array elements) from the root to a value.
using CodingPath = std::vector<std::string>;

// How a type is written to and read from JSON: a static `encode(value, path)`
// giving Json and a static `decode(json, path)` giving the value. The built-in
// forms and the extension points (records, raw-value enumerations) are in
// JsonCoding.h.
template <typename T>
struct JsonCoding;

// "a.b.Index 2", or "(root)".
std::string describeCodingPath(const CodingPath& path);

} // namespace corvane
