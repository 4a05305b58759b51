#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace mh {

// Memory for the small objects a scene is made of and remade from: nodes, behaviours and the
// frames of timed sequences. Copying a scene or starting a sequence every frame would otherwise
// go to the heap for each one; a freed block is kept on its size's free list, one per thread, for
// the next object of that size. A block freed on another thread joins that thread's lists.
// A list is a stack of the blocks' addresses rather than a chain through the blocks: taking one
// reads the stack, which is warm, not the block, which may have gone cold since it was freed, so a
// copy taking hundreds of blocks does not wait on a cache miss for each before it can take the next.
// takeBlock and giveBackBlock are below the lists they work on.

// The lists themselves, seen here so that taking and giving back a block, done by the hundred for
// each scene copy, is a few instructions inline; everything past the fast path is in BlockPool.cpp.
namespace blockpool {
inline constexpr std::size_t kGrain = 16;
inline constexpr std::size_t kClasses = 256;  // blocks up to 4 KiB are kept; larger ones are rare
// The address sanitizer should see every block freed, so that a use after the end is caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
struct FreeStack {
    void** blocks;
    std::uint32_t size;
    std::uint32_t room;  // 0 until the keeper is set up, and again once it has run
};
// This thread's lists, one per size class. Plain data, so reading them needs no check that they
// were made; a keeper gives their blocks back to the heap when the thread ends.
struct ThreadLists {
    FreeStack stacks[kClasses];
    bool ended;  // the keeper has run: from here on blocks go straight back to the heap
};
extern constinit thread_local ThreadLists lists;
constexpr std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
void* takeNewBlock(std::size_t size);
void giveBackSlowly(void* block, std::size_t size) noexcept;
}  // namespace blockpool

inline void* takeBlock(std::size_t size)
{
    using namespace blockpool;
    const std::size_t c = classOf(size);
    if (kPooled && c < kClasses) {
        FreeStack& stack = lists.stacks[c];
        if (stack.size) return stack.blocks[--stack.size];
    }
    return takeNewBlock(size);
}

inline void giveBackBlock(void* block, std::size_t size) noexcept
{
    using namespace blockpool;
    const std::size_t c = classOf(size);
    if (kPooled && c < kClasses) {
        FreeStack& stack = lists.stacks[c];
        if (stack.size < stack.room) {
            stack.blocks[stack.size++] = block;
            return;
        }
    }
    giveBackSlowly(block, size);
}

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
