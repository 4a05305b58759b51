#pragma once

#include <cstddef>

namespace mh {

// Memory for the frames of timed sequences. A behaviour that starts a sequence every frame would
// otherwise allocate every frame; a freed frame is kept on its size's free list, one per thread,
// for the next sequence of that size. A frame freed on another thread joins that thread's lists.
void* takeSequenceFrame(std::size_t size);
void giveBackSequenceFrame(void* frame, std::size_t size) noexcept;

}  // namespace mh
