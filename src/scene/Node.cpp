/*
 * Keeps the scene as a tree in which a parent owns its children, and keeps derived facts in step
 * with changes: the tree a node is in, whether it is active through all its ancestors, and how
 * many behaviours its subtree holds. Moves and activation go through refreshPlacement() and tell
 * the SceneTree that its structure changed. Cloning copies a whole subtree first and then
 * redirects references inside it to the copies, by way of NodeCopyMap. References go through slots
 * with generations, so they can outlive the node they name.
 */
#include "scene/Node.h"

#include "platform/AudioOutput.h"
#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/NodeSlots.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mh {

// A node gets its slot when the first reference to it is made, so nodes nobody refers to cost no
// table entry. The generation is noted to tell this node from a later user of the same slot.
NodeRef::NodeRef(Node* node)
{
    if (!node) return;
    if (!node->slots_) node->takeSlot();
    slots_ = node->slots_;
    slot_ = node->slot_;
    generation_ = slots_->generation(slot_);
}

// In the table of the thread making the first reference (see NodeSlots.h).
void Node::takeSlot()
{
    slots_ = &NodeSlots::forThisThread();
    slot_ = slots_->acquire(this);
}

Node::Node(std::string_view name) : name_(name), nameKey_(mh::nameKey(name_.str())) {}

namespace {
template <typename T>
std::unique_ptr<T> copyElement(const std::unique_ptr<T>& source)
{
    return source ? std::make_unique<T>(*source) : nullptr;
}
}  // namespace

// Made only by the copy below, node after node: inlined there, it saves a call for each.
[[gnu::always_inline]] inline Node::Node(const Node& pattern, const CopyPlace& place)
    : rect(pattern.rect),
      name_(pattern.name_),
      tag_(pattern.tag_),
      nameKey_(pattern.nameKey_),
      tagKey_(pattern.tagKey_),
      active_(pattern.active_),
      activeInHierarchy_(place.tree && pattern.active_ && place.parentActive),
      tree_(place.tree),
      text_(copyElement(pattern.text_)),
      image_(copyElement(pattern.image_)),
      button_(copyElement(pattern.button_)),
      rare_(copyElement(pattern.rare_))
{
    // The pattern may be held down while it is copied; the copy starts unpressed.
    if (button_) button_->state = PressState::Normal;
}

Node::~Node()
{
    // References read as none from here on, before the children go.
    if (slots_) slots_->release(slot_);
    children_.clear();
    behaviours_.clear();
}

void Node::setName(std::string_view name)
{
    // Name and key must change together: childWithKey compares keys first, so a stale key would
    // hide the node from lookups.
    name_ = name;
    nameKey_ = mh::nameKey(name_.str());
}

void Node::setTag(std::string_view tag)
{
    tag_ = tag;
    tagKey_ = mh::nameKey(tag_.str());
}

// Works out tree_ and activeInHierarchy_ from the parent, or from ownerTree_ for a node without
// one, and passes them down. The parent must be up to date first, as its cached values are read
// here.
void Node::refreshPlacement()
{
    SceneTree* t = parent_ ? parent_->tree_ : ownerTree_;
    bool active = active_ && t && (!parent_ || parent_->activeInHierarchy_);
    if (t == tree_ && active == activeInHierarchy_) return;  // then so is every descendant
    tree_ = t;
    activeInHierarchy_ = active;
    for (const auto& c : children_) c->refreshPlacement();
}

void Node::setActive(bool active)
{
    if (active_ == active) return;
    active_ = active;
    refreshPlacement();
    // Only switching off is reported to onDeactivated. The children's own active_ flags are
    // untouched, so switching back on restores the subtree as it was.
    if (SceneTree* t = tree()) {
        t->markStructureChanged();
        if (!active) t->onDeactivated(this);
    }
}

Node* Node::childWithKey(std::string_view name, std::uint32_t key) const
{
    // Siblings may share a name; the first in order is returned.
    for (const auto& c : children_)
        if (c->nameKey_ == key && sameName(c->name_.str(), name)) return c.get();
    return nullptr;
}

Node* Node::child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

std::size_t Node::siblingIndex() const
{
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void Node::setSiblingIndex(std::size_t index)
{
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::size_t from = siblingIndex();
    // The index is the final place, counted after the node has been taken out: in A B C D, moving
    // A to 2 gives B C A D. The list holds at least this node, so size() - 1 cannot wrap, and a
    // larger index means last.
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    structureChanged();
}

bool Node::isDescendantOf(const Node* ancestor) const
{
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Adds to this node and every ancestor, as a node's count includes its own behaviours. The signed
// 64-bit count lets the same loop subtract: 5 with -2 becomes 3.
void Node::countBehavioursBelow(std::int64_t count)
{
    for (Node* n = this; n; n = n->parent_)
        n->behavioursBelow_ = static_cast<std::uint32_t>(n->behavioursBelow_ + count);
}

std::unique_ptr<Node> Node::detach()
{
    if (!parent_) return nullptr;
    // Kept now, because refreshPlacement() below overwrites tree_ and the old tree must still be
    // told.
    SceneTree* oldTree = tree();
    if (oldTree && oldTree->walking())
        throw std::logic_error("detach: '" + path() +
                               "' cannot leave the tree while its frame runs; destroy it instead");
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership moves out before the erase; erasing the entry first would destroy this node in the
    // middle of its own method.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    // Must come before parent_ is cleared, as the walk up starts there.
    if (behavioursBelow_) parent_->countBehavioursBelow(-static_cast<std::int64_t>(behavioursBelow_));
    parent_ = nullptr;
    refreshPlacement();
    if (oldTree) {
        oldTree->markStructureChanged();
        oldTree->onDeactivated(this);  // a node outside the tree runs no sequences
    }
    return self;
}

Node* Node::addChild(std::unique_ptr<Node> child)
{
    if (!child) return nullptr;
    if (child->parent_) throw std::logic_error("addChild: node '" + child->name_.str() + "' already has a parent");
    // Attaching an ancestor below its own descendant would make a cycle of owners that is never
    // freed and that walks up the parents would never leave.
    if (this == child.get() || isDescendantOf(child.get()))
        throw std::logic_error("addChild: node '" + child->name_.str() + "' would become its own ancestor");
    child->parent_ = this;
    if (child->behavioursBelow_) countBehavioursBelow(child->behavioursBelow_);
    Node* raw = child.get();
    children_.push_back(std::move(child));
    raw->refreshPlacement();
    structureChanged();
    return raw;
}

void Node::setParent(Node* parent)
{
    // No parent means no move; leaving the tree is done with detach().
    if (parent == parent_ || !parent) return;
    if (parent == this || parent->isDescendantOf(this))
        throw std::logic_error("setParent: node '" + name_.str() + "' would become its own ancestor");
    if (!parent_) throw std::logic_error("setParent: a detached node is adopted with addChild");
    if (tree() && tree()->walking() && parent->tree() != tree())
        throw std::logic_error("setParent: '" + path() + "' cannot leave the tree while its frame runs");
    // A move inside the tree is not a deactivation: the node's sequences go on unless the new
    // place is inactive (or outside any tree).
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    SceneTree* oldTree = tree();
    if (oldTree) oldTree->markStructureChanged();
    if (behavioursBelow_) parent_->countBehavioursBelow(-static_cast<std::int64_t>(behavioursBelow_));
    // addChild refuses a node that has a parent, so the link is cleared first. refreshPlacement()
    // is not called in between: the node keeps its old placement, and if the new parent gives the
    // same one the refresh stops at once.
    parent_ = nullptr;
    parent->addChild(std::move(self));
    // Compared after the move, when tree() and activeInHierarchy() describe the new place.
    if (oldTree && (tree() != oldTree || !activeInHierarchy())) oldTree->onDeactivated(this);
}

// The topmost node's name is left out: Score under HUD under the root gives "HUD/Score", and the
// root itself gives an empty string. findPath reads such a path from the root.
std::string Node::path() const
{
    if (!parent_) return "";
    std::string up = parent_->path();
    return up.empty() ? name_.str() : up + "/" + name_.str();
}

Text& Node::addText()
{
    // Adding twice gives back the element already there with its settings, not a fresh one. The
    // other add methods do the same.
    if (!text_) text_ = std::make_unique<Text>();
    return *text_;
}
Image& Node::addImage()
{
    if (!image_) image_ = std::make_unique<Image>();
    return *image_;
}
Button& Node::addButton()
{
    if (!button_) button_ = std::make_unique<Button>();
    return *button_;
}
// Toggle, audio and pointer events share one allocation, made when the first of them is added, so
// that other nodes carry just a null pointer.
Node::RareElements& Node::rare()
{
    if (!rare_) rare_ = std::make_unique<RareElements>();
    return *rare_;
}
Toggle& Node::addToggle()
{
    auto& toggle = rare().toggle;
    if (!toggle) toggle.emplace();
    return *toggle;
}
AudioSource& Node::addAudio()
{
    auto& audio = rare().audio;
    if (!audio) audio.emplace();
    return *audio;
}
PointerEvents& Node::addPointerEvents()
{
    auto& pointer = rare().pointer;
    if (!pointer) pointer.emplace();
    return *pointer;
}

void Node::playAudio() const
{
    SceneTree* t = tree();
    const AudioSource* source = audio();
    // Without a source, a tree or an audio service the call does nothing.
    if (!source || !t || !t->services().audio) return;
    t->services().audio->play(source->clip, source->volume, source->pitch);
}

Behaviour* Node::addBehaviour(std::unique_ptr<Behaviour> behaviour)
{
    // The behaviour must not be null. The node owns it from here on, and the returned pointer is
    // valid while the node keeps it.
    behaviour->node_ = this;
    behaviours_.push_back(std::move(behaviour));
    countBehavioursBelow(1);
    structureChanged();
    return behaviours_.back().get();
}

Behaviour* Node::behaviourByType(std::string_view typeName) const
{
    for (const auto& b : behaviours_)
        if (b->typeName() == typeName) return b.get();
    return nullptr;
}

void Node::structureChanged() const
{
    if (SceneTree* t = tree()) t->markStructureChanged();
}

// Each copied node that was ever referred to, by its original. Filled in the copy's order and looked
// up by an open-addressed hash of the original's address, so neither a sort nor a search by halving
// is needed.
class NodeCopyMap {
public:
    // Takes the thread's lists and leaves empty ones in their place. Clearing keeps the room; the
    // table is not cleared here because index() refills it.
    NodeCopyMap() : lists_(std::exchange(spare(), {}))
    {
        lists_.pairs.clear();
        lists_.holdingReferences.clear();
    }
    ~NodeCopyMap() { spare() = std::move(lists_); }
    NodeCopyMap(const NodeCopyMap&) = delete;
    NodeCopyMap& operator=(const NodeCopyMap&) = delete;

    void add(const Node* original, Node* copy)
    {
        // Only a node that was ever referred to has a slot, and only such a node can be the target
        // of a reference to remap.
        if (original->slots_) lists_.pairs.emplace_back(original, copy);
        if (!copy->behaviours().empty() || copy->button() || copy->toggle() || copy->pointerEvents())
            lists_.holdingReferences.push_back(copy);
    }
    // The copies whose behaviours or events may point at other nodes.
    const std::vector<Node*>& holdingReferences() const { return lists_.holdingReferences; }

    // Called once every node is in.
    void index()
    {
        // A power of two lets the mask replace a remainder, and at least twice the number of pairs
        // leaves half the table empty, so a probe comes to an empty entry. For 20 pairs the size
        // goes 16, 32, 64 and the mask is 63.
        std::size_t size = 16;
        while (size < 2 * lists_.pairs.size()) size *= 2;
        mask_ = size - 1;
        lists_.table.assign(size, 0);
        for (std::size_t i = 0; i < lists_.pairs.size(); ++i) {
            std::size_t at = hash(lists_.pairs[i].first);
            while (lists_.table[at]) at = (at + 1) & mask_;
            lists_.table[at] = static_cast<std::uint32_t>(i + 1);
        }
    }

    // Probes from the hashed place until the original or an empty entry turns up. None means the
    // node lies outside the copied subtree. Valid only after index().
    Node* copyOf(const Node* original) const
    {
        for (std::size_t at = hash(original); lists_.table[at]; at = (at + 1) & mask_) {
            const auto& [from, to] = lists_.pairs[lists_.table[at] - 1];
            if (from == original) return to;
        }
        return nullptr;
    }

private:
    struct Lists {
        std::vector<std::pair<const Node*, Node*>> pairs;
        std::vector<std::uint32_t> table;  // 1 + the place in pairs, 0 for none
        std::vector<Node*> holdingReferences;
    };

    std::size_t hash(const Node* n) const
    {
        // Drops the low four address bits, spreads the rest by multiplying, and takes bits from
        // higher in the product, where more of the address has mixed in, before masking to the
        // table's size.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(n) >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
               mask_;
    }
    // The lists of the last copy on this thread, kept for their room; a copy inside a copy starts afresh.
    static Lists& spare()
    {
        thread_local Lists lists;
        return lists;
    }

    Lists lists_;
    std::size_t mask_ = 0;
};

namespace {

// Redirects references that point into the copied subtree to the matching copy.
class RemapVisitor final : public ReferenceVisitor {
public:
    explicit RemapVisitor(const NodeCopyMap& map) : map_(map) {}
    void reference(NodeRef& ref) override { ref = remap(ref); }
    NodeRef remap(const NodeRef& ref) const
    {
        const Node* target = ref.get();
        if (!target) return ref;
        Node* copy = map_.copyOf(target);
        // A target outside the subtree stays shared with the original. Making the new reference
        // gives the copy a slot, so a later clone of that copy finds it too.
        return copy ? NodeRef(copy) : ref;
    }

private:
    const NodeCopyMap& map_;
};

template <typename EventT>
void remapEvent(EventT& event, const RemapVisitor& remap)
{
    for (auto& call : event.persistent) call.target = remap.remap(call.target);
}

}  // namespace

// Copies nodes, elements and behaviours from the top down. References in the copies still point at
// the originals until cloneInto() remaps them.
std::unique_ptr<Node> Node::cloneShallowRecursive(NodeCopyMap& map, const CopyPlace& place) const
{
    std::unique_ptr<Node> copy(new Node(*this, place));
    if (!behaviours_.empty()) {
        copy->behaviours_.reserve(behaviours_.size());
        for (const auto& b : behaviours_) {
            auto behaviourCopy = b->clone();
            behaviourCopy->node_ = copy.get();
            copy->behaviours_.push_back(std::move(behaviourCopy));
        }
    }
    // Must follow the behaviours, because add() looks at the copy's own to decide whether it holds
    // references.
    map.add(this, copy.get());
    if (!children_.empty()) {
        copy->children_.reserve(children_.size());
        // Passing the copy's own state down places each child as it is made, without a second walk
        // by refreshPlacement().
        const CopyPlace childPlace{place.tree, copy->activeInHierarchy_};
        for (const auto& c : children_) {
            auto childCopy = c->cloneShallowRecursive(map, childPlace);
            childCopy->parent_ = copy.get();
            copy->children_.push_back(std::move(childCopy));
        }
    }
    // The subtree is copied whole, so the count carries over. Ancestors get theirs when addChild()
    // attaches the copy.
    copy->behavioursBelow_ = behavioursBelow_;
    return copy;
}

std::unique_ptr<Node> Node::clone() const { return cloneInto(nullptr); }

// Places the copy as if under an active parent in the given tree; addChild() corrects this if the
// real parent differs. With no tree every copied node is inactive in the hierarchy.
std::unique_ptr<Node> Node::cloneInto(SceneTree* tree) const
{
    NodeCopyMap map;
    auto copy = cloneShallowRecursive(map, {tree, true});
    // Remapping waits until all nodes are copied, since a reference may point at a node that comes
    // later in the order.
    map.index();
    RemapVisitor remap(map);
    for (Node* copied : map.holdingReferences()) {
        for (auto& b : copied->behaviours_) b->fields(remap);
        if (copied->button_) remapEvent(copied->button_->onClick, remap);
        if (Toggle* toggle = copied->toggle()) remapEvent(toggle->onValueChanged, remap);
        if (PointerEvents* pointer = copied->pointerEvents()) {
            remapEvent(pointer->onEnter, remap);
            remapEvent(pointer->onExit, remap);
        }
    }
    return copy;
}

// Follows steps split by slashes: "HUD/#2/Icon" is the child Icon of the third child of HUD. An
// empty path gives the root, and a step that finds nothing gives null.
Node* findPath(Node* root, std::string_view path)
{
    Node* n = root;
    while (n && !path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // A step counts as an index only if digits alone follow the '#'; "#" and "#2a" are looked
        // up as names.
        if (step.size() > 1 && step[0] == '#' && step.find_first_not_of("0123456789", 1) == std::string_view::npos) {
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(step.data() + 1, step.data() + step.size(), index);
            // A number too large for size_t fails to parse and gives null, as an index past the
            // end does.
            n = ec == std::errc{} ? n->child(index) : nullptr;
        } else {
            n = n->child(step);
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return n;
}

Node& requireChild(const Node& parent, std::string_view name)
{
    if (Node* c = parent.child(name)) return *c;
    // The topmost node has an empty path, so its name stands in for it in the message.
    std::string where = parent.path().empty() ? "'" + parent.name() + "'" : "'" + parent.path() + "'";
    throw std::runtime_error("node " + where + " has no child '" + std::string(name) + "'");
}

}  // namespace mh
