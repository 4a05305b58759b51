#pragma once

#include <cstddef>
#include <vector>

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

// The same blocks for the lists a scene copy makes by the hundred: children, behaviours, event calls.
template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) noexcept  // NOLINT(google-explicit-constructor)
    {}
    T* allocate(std::size_t n) { return static_cast<T*>(takeBlock(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { giveBackBlock(block, n * sizeof(T)); }
    friend bool operator==(BlockAllocator, BlockAllocator) { return true; }
};

template <typename T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

}  // namespace mh
