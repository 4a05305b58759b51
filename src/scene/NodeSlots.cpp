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

struct ThreadTable {
    NodeSlots* table = IdleTables::instance().take();
    ThreadTable() = default;
    ThreadTable(const ThreadTable&) = delete;
    ThreadTable& operator=(const ThreadTable&) = delete;
    ~ThreadTable() { IdleTables::instance().giveBack(table); }
};

}  // namespace

NodeSlots& NodeSlots::forThisThread()
{
    thread_local ThreadTable mine;
    return *mine.table;
}

std::uint32_t NodeSlots::acquire(Node* node)
{
    std::lock_guard lock(mutex_);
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
    std::lock_guard lock(mutex_);
    free_.push_back(index);
}

}  // namespace mh
