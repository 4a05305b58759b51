#pragma once

#include "platform/Mutex.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace mh {

class Node;

// The slots NodeRefs find their nodes in. A node takes a slot when the first reference to it is
// made, in the table of the thread making it; each thread has a table of its own, so threads that
// build and run trees of their own never share a lock or a cache line. A node remembers its table:
// a tree built on one thread and run on another finds and frees its slots where they were taken.
// Chunks are never moved or freed, so a lookup needs no lock. The thread that holds a table takes
// and gives back its slots without a lock; a slot given back from another thread waits in a locked
// list until the holder runs out of its own.
//
// A thread hands its table back when it ends and the next new thread reuses it. Tables are never
// freed and generations only move on, so a stale reference into a reused table still reads as none.
class NodeSlots {
public:
    static NodeSlots& forThisThread();

    // Inline for the common case, a slot this thread gave back before; the rest is in NodeSlots.cpp.
    std::uint32_t acquire(Node* node)
    {
        if (free_.empty()) return acquireSlowly(node);
        const std::uint32_t index = free_.back();
        free_.pop_back();
        slot(index).node.store(node, std::memory_order_release);
        return index;
    }
    void release(std::uint32_t index)
    {
        Slot& s = slot(index);
        s.node.store(nullptr, std::memory_order_release);
        // A slot has one writer at a time: its node is destroyed once, and the slot is taken
        // again only after it is handed back. So a plain store moves the generation on, without
        // the locked add that stalls every node of a dropped tree.
        s.generation.store(s.generation.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        if (this == heldTable) free_.push_back(index);
        else giveBackFromAnotherThread(index);
    }
    std::uint32_t generation(std::uint32_t index) const
    {
        return slot(index).generation.load(std::memory_order_acquire);
    }
    Node* find(std::uint32_t index, std::uint32_t generation) const
    {
        const Slot* chunk = chunks_[index >> kChunkBits].load(std::memory_order_acquire);
        if (!chunk) return nullptr;
        const Slot& s = chunk[index & (kChunkSize - 1)];
        if (s.generation.load(std::memory_order_acquire) != generation) return nullptr;
        Node* node = s.node.load(std::memory_order_acquire);
        return s.generation.load(std::memory_order_acquire) == generation ? node : nullptr;
    }

private:
    static constexpr std::uint32_t kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr std::uint32_t kMaxChunks = 4096;  // 16 million live nodes a table

    struct Slot {
        std::atomic<Node*> node{nullptr};
        std::atomic<std::uint32_t> generation{1};
    };

    const Slot& slot(std::uint32_t index) const
    {
        return chunks_[index >> kChunkBits].load(std::memory_order_acquire)[index & (kChunkSize - 1)];
    }
    Slot& slot(std::uint32_t index)
    {
        return chunks_[index >> kChunkBits].load(std::memory_order_acquire)[index & (kChunkSize - 1)];
    }

    std::uint32_t acquireSlowly(Node* node);
    void giveBackFromAnotherThread(std::uint32_t index);
    // The table this thread holds, readable without a guard, and none once the thread hands it back.
    static constinit thread_local const NodeSlots* heldTable;
    friend struct HeldTable;

    std::vector<std::uint32_t> free_;  // only the holding thread's
    SpinMutex returnedMutex_;
    std::vector<std::uint32_t> returned_;  // given back from other threads
    std::uint32_t next_ = 1;               // slot 0 stands for "no node"
    std::array<std::atomic<Slot*>, kMaxChunks> chunks_{};
};

}  // namespace mh
