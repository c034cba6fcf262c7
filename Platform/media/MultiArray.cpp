/*
 * Works out row-major strides and the byte size in one pass over the shape, checking each
 * dimension before it is multiplied in.
 */
#include "Platform/media/MultiArray.h"

#include <limits>
#include <stdexcept>

namespace platform {

MultiArray::MultiArray(std::vector<std::int64_t> shape, MultiArrayDataType dataType)
    : shape_(std::move(shape)), strides_(shape_.size()), dataType_(dataType)
{
    const std::int64_t elementSize = dataType == MultiArrayDataType::float64 ? 8 : 4;
    // A bound well inside the address space keeps the size arithmetic from overflowing.
    constexpr std::int64_t largestByteCount = std::numeric_limits<std::int64_t>::max() / 16;
    std::int64_t elements = 1;
    // Goes from the last dimension to the first: shape {2, 3, 4} gives strides {12, 4, 1} and 24
    // elements, 96 bytes as float32. An empty shape leaves one element.
    for (std::size_t index = shape_.size(); index-- > 0;) {
        const std::int64_t dimension = shape_[index];
        if (dimension < 0)
            throw std::invalid_argument("A multi-array dimension cannot be negative");
        strides_[index] = elements;
        // Dividing the bound tests the product before it is formed; a zero dimension skips the
        // test, as it would be the divisor.
        if (dimension != 0 && elements > largestByteCount / elementSize / dimension)
            throw std::invalid_argument("The multi-array is too large");
        elements *= dimension;
    }
    storage.resize(static_cast<std::size_t>(elements * elementSize));
}

std::int64_t MultiArray::count() const
{
    std::int64_t elements = 1;
    for (const std::int64_t dimension : shape_)
        elements *= dimension;
    return elements;
}

} // namespace platform
