#pragma once

#include <cstddef>

namespace mh {

// Memory for the small objects a scene is made of and remade from: nodes, behaviours and the
// frames of timed sequences. Copying a scene or starting a sequence every frame would otherwise
// go to the heap for each one; a freed block is kept on its size's free list, one per thread, for
// the next object of that size. A block freed on another thread joins that thread's lists.
void* takeBlock(std::size_t size);
void giveBackBlock(void* block, std::size_t size) noexcept;

// A base for the objects a scene copy makes by the hundred and drops as fast.
struct PoolAllocated {
    static void* operator new(std::size_t size) { return takeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { giveBackBlock(block, size); }
};

}  // namespace mh
