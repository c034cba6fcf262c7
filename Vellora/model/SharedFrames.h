#pragma once

#include "Vellora/model/TimelapseFrame.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace vellora {

// A job's frames, read-only and shared by every copy: copying the data of a
// job (on each read of its state and each change of its progress) or a
// renderer costs the same for twenty frames as for twenty thousand.
class SharedFrames {
public:
    using value_type = TimelapseFrame;
    using const_iterator = std::vector<TimelapseFrame>::const_iterator;
    using iterator = const_iterator;

    SharedFrames() : frames(none()) {}
    SharedFrames(std::vector<TimelapseFrame> list) : frames(std::make_shared<const std::vector<TimelapseFrame>>(std::move(list))) {}
    SharedFrames(std::initializer_list<TimelapseFrame> list) : SharedFrames(std::vector<TimelapseFrame>(list)) {}

    const std::vector<TimelapseFrame>& vector() const { return *frames; }
    operator const std::vector<TimelapseFrame>&() const { return *frames; }

    std::size_t size() const { return frames->size(); }
    bool empty() const { return frames->empty(); }
    const TimelapseFrame& operator[](std::size_t index) const { return (*frames)[index]; }
    const TimelapseFrame& at(std::size_t index) const { return frames->at(index); }
    const TimelapseFrame& front() const { return frames->front(); }
    const_iterator begin() const { return frames->begin(); }
    const_iterator end() const { return frames->end(); }

    friend bool operator==(const SharedFrames& left, const SharedFrames& right)
    {
        return left.frames == right.frames || *left.frames == *right.frames;
    }
    friend bool operator==(const SharedFrames& left, const std::vector<TimelapseFrame>& right) { return *left.frames == right; }

private:
    static const std::shared_ptr<const std::vector<TimelapseFrame>>& none()
    {
        static const auto nothing = std::make_shared<const std::vector<TimelapseFrame>>();
        return nothing;
    }

    std::shared_ptr<const std::vector<TimelapseFrame>> frames;
};

} // namespace vellora
