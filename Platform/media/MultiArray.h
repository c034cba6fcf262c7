#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The element types of a multi-array, by their platform raw values.
enum class MultiArrayDataType : std::int32_t {
    float32 = 65568,  // 0x10020
    float64 = 65600,  // 0x10040
};

// A dense n-dimensional array of numbers in row-major order, zero-filled, as
// model inputs and outputs take them.
class MultiArray {
public:
    // Throws std::invalid_argument for a negative dimension or a size that
    // does not fit in memory.
    MultiArray(std::vector<std::int64_t> shape, MultiArrayDataType dataType);

    const std::vector<std::int64_t>& shape() const { return shape_; }
    // Elements to skip for one step along each dimension.
    const std::vector<std::int64_t>& strides() const { return strides_; }
    MultiArrayDataType dataType() const { return dataType_; }
    std::int64_t count() const;
    void* dataPointer() { return storage.data(); }
    const void* dataPointer() const { return storage.data(); }

private:
    std::vector<std::int64_t> shape_;
    std::vector<std::int64_t> strides_;
    MultiArrayDataType dataType_;
    std::vector<std::byte> storage;
};

} // namespace platform
