#include "scene/NodeSlots.h"

#include <stdexcept>

namespace mh {

namespace {

// The tables no running thread holds. Never destroyed: nodes may outlive static teardown.
class IdleTables {
public:
    static IdleTables& instance()
    {
        static IdleTables* tables = new IdleTables;
        return *tables;
    }
    NodeSlots* take()
    {
        std::lock_guard lock(mutex_);
        if (idle_.empty()) return new NodeSlots;
        NodeSlots* t = idle_.back();
        idle_.pop_back();
        return t;
    }
    void giveBack(NodeSlots* t)
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(t);
    }

private:
    Mutex mutex_;
    std::vector<NodeSlots*> idle_;
};

}  // namespace

constinit thread_local const NodeSlots* NodeSlots::heldTable = nullptr;

struct HeldTable {
    NodeSlots* table = IdleTables::instance().take();
    HeldTable() { NodeSlots::heldTable = table; }
    HeldTable(const HeldTable&) = delete;
    HeldTable& operator=(const HeldTable&) = delete;
    ~HeldTable()
    {
        NodeSlots::heldTable = nullptr;
        IdleTables::instance().giveBack(table);
    }
};

NodeSlots& NodeSlots::forThisThread()
{
    thread_local HeldTable mine;
    return *mine.table;
}

std::uint32_t NodeSlots::acquireSlowly(Node* node)
{
    // Only the holding thread takes slots: a node's slot is taken in the table of the thread
    // making its first reference.
    {
        std::lock_guard lock(returnedMutex_);
        free_.swap(returned_);
    }
    if (!free_.empty()) return acquire(node);
    const std::uint32_t index = next_;
    if ((index >> kChunkBits) >= kMaxChunks) throw std::length_error("too many live nodes");
    ++next_;
    auto& chunk = chunks_[index >> kChunkBits];
    if (!chunk.load(std::memory_order_acquire)) chunk.store(new Slot[kChunkSize], std::memory_order_release);
    slot(index).node.store(node, std::memory_order_release);
    return index;
}

void NodeSlots::giveBackFromAnotherThread(std::uint32_t index)
{
    std::lock_guard lock(returnedMutex_);
    returned_.push_back(index);
}

}  // namespace mh
