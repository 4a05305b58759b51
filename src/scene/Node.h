#pragma once

#include "scene/BlockPool.h"
#include "scene/Elements.h"
#include "scene/Geometry.h"
#include "scene/NameKey.h"
#include "scene/NamePool.h"
#include "scene/NodeRef.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

class Behaviour;
class NodeCopyMap;
class SceneTree;

class Node : public PoolAllocated {
public:
    explicit Node(std::string_view name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_.str(); }
    void setName(std::string_view name);
    const std::string& tag() const { return tag_.str(); }
    void setTag(std::string_view tag);
    // Kept with the name and the tag (see NameKey.h), for lookups that compare them first.
    std::uint32_t nameKey() const { return nameKey_; }
    std::uint32_t tagKey() const { return tagKey_; }

    // The node's own flag, and whether it and every ancestor are active.
    bool activeSelf() const { return active_; }
    // Kept up to date as flags and parents change, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Node* parent() const { return parent_; }
    // The first direct child with exactly this name; grandchildren are never searched.
    Node* child(std::string_view name) const { return childWithKey(name, mh::nameKey(name)); }
    Node* child(std::size_t index) const;
    std::size_t childCount() const { return children_.size(); }
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    // Moves this node under `parent` as its last child (detached nodes are adopted).
    void setParent(Node* parent);
    Node* addChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> detach();
    bool isDescendantOf(const Node* ancestor) const;
    // "HUD/ActionCards" from the root of this node's tree, for messages.
    std::string path() const;

    RectLayout rect;

    Text* text() const { return text_.get(); }
    Image* image() const { return image_.get(); }
    Button* button() const { return button_.get(); }
    Toggle* toggle() const { return rare_ ? present(rare_->toggle) : nullptr; }
    AudioSource* audio() const { return rare_ ? present(rare_->audio) : nullptr; }
    PointerEvents* pointerEvents() const { return rare_ ? present(rare_->pointer) : nullptr; }
    Text& addText();
    Image& addImage();
    Button& addButton();
    Toggle& addToggle();
    AudioSource& addAudio();
    PointerEvents& addPointerEvents();
    // Plays this node's audio source through the tree's audio output; silent outside a tree.
    void playAudio() const;

    Behaviour* addBehaviour(std::unique_ptr<Behaviour> behaviour);
    template <typename T>
    T* addBehaviour()
    {
        return static_cast<T*>(addBehaviour(std::make_unique<T>()));
    }
    const BlockVector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    // The first behaviour of type T (defined with Behaviour, which it needs).
    template <typename T>
    T* get() const;
    Behaviour* behaviourByType(std::string_view typeName) const;

    // Deep copy: children, elements and behaviours with their field values. References that point
    // inside the copied subtree are redirected to the copies; others keep their target.
    std::unique_ptr<Node> clone() const;

    // The tree this node is attached to through its root, or none.
    SceneTree* tree() const { return tree_; }

    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class SceneTree;
    friend class NodeRef;
    friend class NodeCopyMap;

    // Where a copy is made: the tree it is made in (none for a detached copy) and whether its
    // parent there is active.
    struct CopyPlace {
        SceneTree* tree;
        bool parentActive;
    };
    // A copy of `pattern` without its children or behaviours: what a node holds itself, its name's
    // key taken along instead of being worked out again, and its placement already that of `place`.
    Node(const Node& pattern, const CopyPlace& place);
    Node* childWithKey(std::string_view name, std::uint32_t key) const;
    // A copy made in `tree` as it will stand there once attached (detached for none).
    std::unique_ptr<Node> cloneInto(SceneTree* tree) const;
    std::unique_ptr<Node> cloneShallowRecursive(NodeCopyMap& map, const CopyPlace& place) const;
    void structureChanged() const;
    // Adds `count` behaviours to the subtree counts of this node and every ancestor.
    void countBehavioursBelow(std::int64_t count);
    void takeSlot();
    // Brings the cached tree and active-in-hierarchy state of this subtree in line with its place.
    void refreshPlacement();

    // The elements only a few nodes have, together behind one pointer: every other node holds,
    // copies and frees one empty pointer for them rather than three.
    struct RareElements : PoolAllocated {
        std::optional<Toggle> toggle;
        std::optional<AudioSource> audio;
        std::optional<PointerEvents> pointer;
    };
    RareElements& rare();
    template <typename T>
    static T* present(std::optional<T>& element)
    {
        return element ? &*element : nullptr;
    }

    PooledName name_;
    PooledName tag_;
    // Where NodeRefs find this node: a slot is taken when the first one is made, since most nodes
    // are never referred to and so never pay for taking and giving back a slot.
    NodeSlots* slots_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t nameKey_;
    std::uint32_t tagKey_ = mh::nameKey("");
    // The behaviours on this node and its descendants: the frame's walk skips a subtree with none.
    std::uint32_t behavioursBelow_ = 0;
    bool active_ = true;
    bool destroyRequested_ = false;
    bool activeInHierarchy_ = false;  // this node and every ancestor active, inside a tree
    Node* parent_ = nullptr;
    SceneTree* ownerTree_ = nullptr;  // set on a tree's root only
    SceneTree* tree_ = nullptr;       // the tree of this node's root
    BlockVector<std::unique_ptr<Node>> children_;
    BlockVector<std::unique_ptr<Behaviour>> behaviours_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<RareElements> rare_;
};

// Walks a path of direct-child names ("HUD/ActionCards"); "#N" stands for the child at index N.
// An empty path is the node itself; a step that matches nothing gives none.
Node* findPath(Node* root, std::string_view path);

// The direct child a behaviour cannot work without; a missing one throws a message naming the
// parent's path and the child, which the tree reports against the behaviour.
Node& requireChild(const Node& parent, std::string_view name);

}  // namespace mh
