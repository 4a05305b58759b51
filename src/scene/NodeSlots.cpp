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

// The table this thread holds, readable without a guard, and none once the thread hands it back.
constinit thread_local const NodeSlots* heldTable = nullptr;

struct ThreadTable {
    NodeSlots* table = IdleTables::instance().take();
    ThreadTable() { heldTable = table; }
    ThreadTable(const ThreadTable&) = delete;
    ThreadTable& operator=(const ThreadTable&) = delete;
    ~ThreadTable()
    {
        heldTable = nullptr;
        IdleTables::instance().giveBack(table);
    }
};

}  // namespace

NodeSlots& NodeSlots::forThisThread()
{
    thread_local ThreadTable mine;
    return *mine.table;
}

bool NodeSlots::heldByThisThread() const { return this == heldTable; }

std::uint32_t NodeSlots::acquire(Node* node)
{
    // Only the holding thread takes slots: a node is made in the table of the thread making it.
    if (free_.empty()) {
        std::lock_guard lock(returnedMutex_);
        free_.swap(returned_);
    }
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = next_;
        if ((index >> kChunkBits) >= kMaxChunks) throw std::length_error("too many live nodes");
        ++next_;
        auto& chunk = chunks_[index >> kChunkBits];
        if (!chunk.load(std::memory_order_acquire)) chunk.store(new Slot[kChunkSize], std::memory_order_release);
    }
    slot(index).node.store(node, std::memory_order_release);
    return index;
}

void NodeSlots::release(std::uint32_t index)
{
    Slot& s = slot(index);
    s.node.store(nullptr, std::memory_order_release);
    s.generation.fetch_add(1, std::memory_order_acq_rel);
    if (heldByThisThread()) {
        free_.push_back(index);
    } else {
        std::lock_guard lock(returnedMutex_);
        returned_.push_back(index);
    }
}

}  // namespace mh
