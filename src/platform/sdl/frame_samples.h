// FrameSamples: one figure per frame (seconds) kept for a measurement, in a buffer sized once
// before the frames start. Adding never allocates: frames past the room asked for are counted,
// not kept, so a long run neither grows nor copies the buffer inside a frame.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class FrameSamples {
  public:
    // Makes room for `frames` figures and forgets any kept before (the one allocation).
    void Reserve(std::size_t frames);
    // Keeps `seconds` while there is room, else counts it as left out.
    void Add(double seconds) {
        if (values_.size() < room_)
            values_.push_back(seconds);
        else
            ++leftOut_;
    }
    // Forgets the first figure kept (a measurement leaves out the one-time set-up frame).
    void DropFirst();

    const std::vector<double>& values() const { return values_; }
    std::size_t size() const { return values_.size(); }
    std::size_t room() const { return room_; }
    unsigned long long leftOut() const { return leftOut_; }

  private:
    std::vector<double> values_;
    std::size_t room_ = 0;
    unsigned long long leftOut_ = 0;
};

}  // namespace eng
