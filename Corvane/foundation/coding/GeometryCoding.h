/*
 * Codes points, sizes and rectangles as arrays read by position, with no member names. Point and
 * Size share one pair reader, and Rect hands its two halves to them, so the checks of
 * JsonCoding<double> reach every component. The path grows by one index per level: a bad height in
 * a rectangle is reported at Index 1.Index 1.
 */
#pragma once

#include "Corvane/foundation/coding/JsonCoding.h"
#include "Platform/foundation/Point.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/Size.h"

#include <array>

// The geometry values in their standard coded form: a point [x, y], a size
// [width, height], a rectangle [[x, y], [width, height]]. Every component is a
// finite number.
namespace corvane {

template <>
struct JsonCoding<platform::Point> {
    static Json encode(const platform::Point& point, const CodingPath& path)
    {
        // The vector form gives each component its own index, so a NaN in y throws EncodingError
        // at Index 1.
        return JsonCoding<std::vector<double>>::encode({point.x, point.y}, path);
    }
    static platform::Point decode(const Json& json, const CodingPath& path)
    {
        const auto pair = decodePair(json, path);
        return {pair[0], pair[1]};
    }

    static std::array<double, 2> decodePair(const Json& json, const CodingPath& path)
    {
        // This has to come before size(), which also answers for other types: an object with two
        // members would pass the length test.
        coding::require(json, json.is_array(), "Array", path);
        if (json.size() != 2)
            throw DecodingError::dataCorrupted(path, "Expected two numbers.");
        return {JsonCoding<double>::decode(json[0], coding::indexPath(path, 0)), JsonCoding<double>::decode(json[1], coding::indexPath(path, 1))};
    }
};

template <>
struct JsonCoding<platform::Size> {
    static Json encode(const platform::Size& size, const CodingPath& path)
    {
        return JsonCoding<std::vector<double>>::encode({size.width, size.height}, path);
    }
    static platform::Size decode(const Json& json, const CodingPath& path)
    {
        const auto pair = JsonCoding<platform::Point>::decodePair(json, path);
        return {pair[0], pair[1]};
    }
};

template <>
struct JsonCoding<platform::Rect> {
    static Json encode(const platform::Rect& rect, const CodingPath& path)
    {
        return Json::array({JsonCoding<platform::Point>::encode(rect.origin, coding::indexPath(path, 0)),
                            JsonCoding<platform::Size>::encode(rect.size, coding::indexPath(path, 1))});
    }
    static platform::Rect decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_array(), "Array", path);
        // The flat form [x, y, width, height] has four elements and is refused here as
        // dataCorrupted.
        if (json.size() != 2)
            throw DecodingError::dataCorrupted(path, "Expected an origin and a size.");
        return {JsonCoding<platform::Point>::decode(json[0], coding::indexPath(path, 0)),
                JsonCoding<platform::Size>::decode(json[1], coding::indexPath(path, 1))};
    }
};

} // namespace corvane
