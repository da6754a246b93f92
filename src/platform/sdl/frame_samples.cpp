/*
 * Refills the sample buffer's capacity after emptying it, or erases the oldest figure, shifting
 * the rest.
 */
#include "platform/sdl/frame_samples.h"

namespace eng {

void FrameSamples::Reserve(std::size_t frames) {
    values_.clear();
    values_.shrink_to_fit();
    values_.reserve(frames);
    room_ = frames;
    leftOut_ = 0;
}

void FrameSamples::DropFirst() {
    if (!values_.empty()) values_.erase(values_.begin());
}

}  // namespace eng
