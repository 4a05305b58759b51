#pragma once

#include "scene/NodeSlots.h"

#include <cstdint>

namespace mh {

class Node;

// A weak handle to a node: reads as none once the node has been destroyed (at the end of the frame
// its destruction was asked for). Every field that holds a node is one of these.
//
// It is a slot table, a slot number and that slot's generation, so it is trivially copyable and owns nothing:
// a copy, a lost copy or a doubled destruction (GCC 12 miscompiles owning lambda captures inside
// co_await expressions that way) can never unbalance anything. A slot's generation moves on when
// its node dies, so a stale reference never finds the slot's next node.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node* node);  // NOLINT(google-explicit-constructor): a node converts to its reference

    Node* get() const { return slots_ ? slots_->find(slot_, generation_) : nullptr; }
    Node* operator->() const { return get(); }
    Node& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& other) const { return get() == other.get(); }
    bool operator==(const Node* other) const { return get() == other; }

private:
    const NodeSlots* slots_ = nullptr;  // none: no node
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace mh
