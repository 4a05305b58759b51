#pragma once

#include <memory>

namespace mh {

class Node;

// Shared between a node and every reference to it; the node clears it when it is really deleted.
struct NodeAnchor {
    Node* node = nullptr;
};

// A weak handle to a node: reads as none once the node has been destroyed (at the end of the frame
// its destruction was asked for). Every field that holds a node is one of these.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node* node);  // NOLINT(google-explicit-constructor): a node converts to its reference

    Node* get() const { return anchor_ ? anchor_->node : nullptr; }
    Node* operator->() const { return get(); }
    Node& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& other) const { return get() == other.get(); }
    bool operator==(const Node* other) const { return get() == other; }

private:
    std::shared_ptr<NodeAnchor> anchor_;
};

}  // namespace mh
