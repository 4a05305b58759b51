/*
 * Exercises the scene tree's nodes from outside: lookup by name, index, tag and path, reordering,
 * layout, sound, and references that read as none once their target is gone. The two fixtures
 * build a root, keep a raw pointer to it and hand its ownership to a SceneTree. Destruction takes
 * two steps: destroy() marks or schedules a node and a later runFrame() removes it, so
 * expectations before and after the frame differ.
 */
#include "platform/AudioOutput.h"
#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The parent takes ownership and the returned pointer is borrowed, so it dangles once the node is
// destroyed; tests that look past that moment hold a NodeRef instead.
Node* addNamed(Node* parent, const std::string& name, const std::string& tag = "")
{
    Node* n = parent->addChild(std::make_unique<Node>(name));
    n->setTag(tag);
    return n;
}

// Root: A(first) B A(second) C, and C holds Deep (tagged "Player").
struct LookupTree : ::testing::Test {
    Services services;
    // Declared after services because members are built in order and destroyed in reverse, so the
    // Services object passed here exists for the tree's whole life.
    SceneTree tree{services};
    Node* root = nullptr;

    void SetUp() override
    {
        auto r = std::make_unique<Node>("Root");
        root = r.get();
        addNamed(root, "A", "first");
        addNamed(root, "B", "b");
        addNamed(root, "A", "second");
        Node* c = addNamed(root, "C", "c");
        addNamed(c, "Deep", "Player");
        tree.setRoot(std::move(r));
    }
    std::vector<std::string> childNames(const Node* n) const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < n->childCount(); ++i) names.push_back(n->child(i)->name());
        return names;
    }
};

// Tags tell the two children named A apart, which the name alone could not.
struct NameLookup {
    const char* name;
    const char* expectedTag;  // null: nothing found
};

TEST_F(LookupTree, ChildByNameLooksOnlyAtDirectChildrenFirstMatchExactCase)
{
    const NameLookup cases[] = {
        {"A", "first"},                                      // the first of two same-named children wins
        {"B", "b"},          {"C", "c"}, {"Deep", nullptr},  // a grandchild is never found
        {"a", nullptr},                                      // case matters
        {"C/Deep", nullptr},                                 // a name is not a path
        {"", nullptr},
    };
    for (const auto& c : cases) {
        Node* found = root->child(std::string_view(c.name));
        if (!c.expectedTag) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->tag(), c.expectedTag) << c.name;
        }
    }
}

TEST_F(LookupTree, ChildByIndexCountsFromZeroInSiblingOrder)
{
    EXPECT_EQ(root->childCount(), 4u);
    EXPECT_EQ(root->child(std::size_t{0})->tag(), "first");
    EXPECT_EQ(root->child(std::size_t{2})->tag(), "second");
    EXPECT_EQ(root->child(std::size_t{3})->name(), "C");
    EXPECT_EQ(root->child(std::size_t{4}), nullptr);
    EXPECT_EQ(root->child(std::size_t{2})->siblingIndex(), 2u);
}

TEST_F(LookupTree, SiblingIndexMovesANodeAndClampsPastTheEnd)
{
    root->child("C")->setSiblingIndex(0);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"C", "A", "B", "A"}));
    // Index 99 is cut to the last place, 3, and the other three close up towards the front.
    root->child("C")->setSiblingIndex(99);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"A", "B", "A", "C"}));
    // The second "A" is now the first match only if it comes first.
    root->child(std::size_t{2})->setSiblingIndex(0);
    EXPECT_EQ(root->child("A")->tag(), "second");
}

TEST_F(LookupTree, SetParentAppendsAndRefusesCycles)
{
    Node* b = root->child("B");
    Node* c = root->child("C");
    b->setParent(c);
    EXPECT_EQ(b->parent(), c);
    EXPECT_EQ(childNames(c), (std::vector<std::string>{"Deep", "B"}));
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"A", "A", "C"}));
    // The path leaves out the root's own name and begins with its child.
    EXPECT_EQ(b->path(), "C/B");
    // Deep lies below C, so this would close a loop cut off from the root. Both refusals must also
    // leave C where it was, which the last line checks.
    EXPECT_THROW(c->setParent(c->child("Deep")), std::logic_error);
    EXPECT_THROW(c->setParent(c), std::logic_error);
    EXPECT_EQ(c->parent(), root);
}

TEST_F(LookupTree, FindWithTagSearchesTheWholeTree)
{
    Node* deep = tree.findWithTag("Player");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->name(), "Deep");
    EXPECT_EQ(tree.findWithTag("second"), root->child(std::size_t{2}));
    EXPECT_EQ(tree.findWithTag("player"), nullptr);
}

TEST_F(LookupTree, PathsWalkNamesAndIndices)
{
    EXPECT_EQ(findPath(root, "C/Deep")->tag(), "Player");
    // A step of # and a number picks a child by zero-based index, so #3/#0 goes from Root to C and
    // then to Deep. An empty path is the starting node itself, and a step that matches nothing
    // gives null.
    EXPECT_EQ(findPath(root, "#2")->tag(), "second");
    EXPECT_EQ(findPath(root, "#3/#0")->name(), "Deep");
    EXPECT_EQ(findPath(root, ""), root);
    EXPECT_EQ(findPath(root, "C/Nope"), nullptr);
    EXPECT_EQ(findPath(root, "#9"), nullptr);
    EXPECT_EQ(findPath(root, "Deep"), nullptr);
}

TEST(RectLayout, RotationReadsBackWithinZeroTo360)
{
    struct Case {
        float set;
        float expected;
    };
    // Whole turns drop out: 725 - 2 * 360 = 5, and -90 + 360 = 270. The last case guards the open
    // upper end: in float, -1e-6 + 360 rounds to exactly 360, which the check for less than 360
    // would reject, so 0 is expected.
    const Case cases[] = {{0, 0}, {90, 90}, {-90, 270}, {360, 0}, {725, 5}, {-720, 0}, {359.5f, 359.5f}, {-1e-6f, 0}};
    for (const auto& c : cases) {
        RectLayout rect;
        rect.setRotationZ(c.set);
        float z = rect.eulerAngles().z;
        EXPECT_GE(z, 0.0f) << c.set;
        EXPECT_LT(z, 360.0f) << c.set;
        EXPECT_NEAR(z, c.expected, 1e-3) << c.set;
    }
    RectLayout spun;
    // Ten turns of 45 make 450 degrees, which reads back as 450 - 360 = 90.
    for (int i = 0; i < 10; ++i) spun.rotateZ(45);
    EXPECT_NEAR(spun.eulerAngles().z, 90.0f, 1e-3);
}

TEST(RectLayout, SetAnchorsZeroesTheOffsets)
{
    RectLayout rect;
    rect.offsetMin = {5, 6};
    rect.offsetMax = {-7, -8};
    rect.setAnchors({0.25f, 0.1f}, {0.75f, 0.2f});
    EXPECT_EQ(rect.anchorMin, (Vec2{0.25f, 0.1f}));
    EXPECT_EQ(rect.anchorMax, (Vec2{0.75f, 0.2f}));
    EXPECT_EQ(rect.offsetMin, (Vec2{0, 0}));
    EXPECT_EQ(rect.offsetMax, (Vec2{0, 0}));
}

TEST(AudioSource, PlaysThroughTheTreesOutputWithItsVolumeAndPitch)
{
    // Declared before the tree so that it outlives it; services holds just a pointer to it.
    RecordingAudio audio;
    Services services;
    services.audio = &audio;
    SceneTree tree{services};
    tree.setRoot(std::make_unique<Node>("Root"));
    Node* music = addNamed(tree.root(), "EnemyDied");
    auto& source = music->addAudio();
    source.clip = "EnemyDied";
    source.volume = 0.4f;
    source.pitch = 1.25f;
    music->playAudio();
    Node loose("Loose");
    loose.addAudio().clip = "Hurt";
    loose.playAudio();  // outside any tree: silent
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].clip, "EnemyDied");
    EXPECT_FLOAT_EQ(audio.played[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(audio.played[0].pitch, 1.25f);
}

// Carries a plain value and four references through fields(), which lets the copy test see how
// clone() treats a reference into the copied subtree, one out of it, one to the behaviour itself
// and one to a text.
class Marker : public BehaviourOf<Marker> {
public:
    static constexpr const char* TypeName = "Marker";
    int Count = 1;
    NodeRef Inside;
    NodeRef Outside;
    Ref<Marker> Self;
    TextRef Label;
    int presses = 0;

    void fields(FieldVisitor& v) override
    {
        v("Count", Count);
        v("Inside", Inside);
        v("Outside", Outside);
        v("Self", Self);
        v("Label", Label);
    }
    void methods(MethodVisitor& m) override
    {
        // The deep copy test binds its button to this method by string, so the two names must stay
        // the same.
        m.method("Press", [this](const Value&) { ++presses; });
    }
};

struct WeakRefs : ::testing::Test {
    Services services;
    SceneTree tree{services};
    Node* root = nullptr;

    void SetUp() override
    {
        auto r = std::make_unique<Node>("Root");
        root = r.get();
        tree.setRoot(std::move(r));
    }
};

TEST_F(WeakRefs, DestroyedNodeKeepsItsPlaceUntilTheFrameEndsThenReadsAsNone)
{
    addNamed(root, "First");
    Node* victim = addNamed(root, "Victim");
    Node* grandchild = addNamed(victim, "Inner");
    grandchild->addText();
    Marker* marker = victim->addBehaviour<Marker>();
    addNamed(root, "Last");

    NodeRef ref = victim;
    NodeRef innerRef = grandchild;
    Ref<Marker> markerRef = marker;
    TextRef labelRef = grandchild;

    // Until the frame ends the node keeps its parent, its index 1 and its references, so Last
    // stays at 2.
    tree.destroy(victim);
    EXPECT_TRUE(victim->destroyRequested());
    EXPECT_EQ(ref.get(), victim);
    EXPECT_EQ(victim->parent(), root);
    EXPECT_EQ(victim->siblingIndex(), 1u);
    EXPECT_EQ(root->child("Last")->siblingIndex(), 2u);

    // The whole subtree goes with the victim, so references to its child, behaviour and text turn
    // to none too, and Last moves from 2 to 1.
    tree.runFrame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(innerRef);
    EXPECT_EQ(markerRef.get(), nullptr);
    EXPECT_EQ(labelRef.get(), nullptr);
    EXPECT_EQ(root->childCount(), 2u);
    EXPECT_EQ(root->child("Last")->siblingIndex(), 1u);
}

TEST_F(WeakRefs, AStaleReferenceNeverFindsTheNodeMadeAfterIt)
{
    std::vector<NodeRef> stale;
    for (int i = 0; i < 50; ++i) {
        auto gone = std::make_unique<Node>("Gone");
        // The node dies at the end of this pass, so the stored reference is stale before the next
        // node is made.
        stale.push_back(gone.get());
    }
    // The slots of the dead nodes are free to be taken by the next ones.
    std::vector<std::unique_ptr<Node>> fresh;
    for (int i = 0; i < 50; ++i) fresh.push_back(std::make_unique<Node>("Fresh"));
    for (const auto& ref : stale) EXPECT_EQ(ref.get(), nullptr);
    for (const auto& node : fresh) EXPECT_EQ(NodeRef(node.get()).get(), node.get());
}

// A reference owns nothing, so a lambda may capture one inside a co_await expression (where
// GCC 12 can destroy an owning capture twice) and any number of copies can come and go.
static_assert(std::is_trivially_copyable_v<NodeRef>);
static_assert(std::is_trivially_copyable_v<Ref<Marker>>);

TEST_F(WeakRefs, DelayedDestructionWaitsForItsTime)
{
    // Moves the clock off zero first, to show that the delay counts from the request: the node is
    // due at 1/60 + 30/60 = 31/60. The 29 frames below reach 30/60, one frame short.
    tree.runFrame(kFrame);
    NodeRef ref = addNamed(root, "Later");
    tree.destroy(ref.get(), 0.5);  // asked at t = 1/60
    for (int i = 0; i < 29; ++i) tree.runFrame(kFrame);
    EXPECT_TRUE(ref) << "gone before its time";
    EXPECT_FALSE(ref->destroyRequested());
    tree.runFrame(kFrame);  // t = 31/60
    EXPECT_FALSE(ref);
}

TEST_F(WeakRefs, DestroyingTwiceOrAfterAnAncestorIsHarmless)
{
    Node* parent = addNamed(root, "Parent");
    NodeRef child = addNamed(parent, "Child");
    tree.destroy(child.get());
    tree.destroy(parent);
    // The pointer is still valid for this second request, because removal waits for the frame.
    tree.destroy(parent);
    tree.runFrame(kFrame);
    EXPECT_FALSE(child);
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(WeakRefs, NodeDroppedOutsideTheTreeReadsAsNone)
{
    auto loose = std::make_unique<Node>("Loose");
    NodeRef ref = loose.get();
    NodeRef copyOfRef = ref;
    EXPECT_TRUE(ref == loose.get());
    loose.reset();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copyOfRef);
    EXPECT_TRUE(ref == copyOfRef);
}

TEST_F(WeakRefs, DeepCopyRemapsInternalReferencesAndKeepsOuterOnes)
{
    Node* other = addNamed(root, "Other");
    Node* card = addNamed(root, "Card", "Enemy");
    card->rect.setAnchors({0.1f, 0.2f}, {0.3f, 0.4f});
    card->rect.setRotationZ(30);
    Node* label = addNamed(card, "Label");
    label->addText().text = "Slime";
    auto* marker = card->addBehaviour<Marker>();
    marker->Inside = label;
    marker->Outside = other;
    marker->Self = marker;
    marker->Label = label;
    auto& button = card->addButton();
    // A persistent call is data naming its target, behaviour and method, and is copied with the
    // target remapped. The listener added next is not copied, hence the listenerCount() of 0
    // below.
    button.onClick.persistent.push_back({card, "", "Marker", "Press", {}});
    button.onClick.addListener(card, [] {});
    // Starts the marker, so that started() being false on the copy shows that this state is not
    // carried over.
    tree.runFrame(kFrame);
    ASSERT_TRUE(marker->started());
    marker->Count = 7;  // a value changed at run time is copied too

    // The clone is detached until root takes it. References to nodes inside the card now point at
    // their copies, while Outside still names the original Other.
    Node* copy = root->addChild(card->clone());
    auto* copied = copy->get<Marker>();
    ASSERT_NE(copied, nullptr);
    Node* copiedLabel = copy->child("Label");
    ASSERT_NE(copiedLabel, nullptr);

    EXPECT_EQ(copy->name(), "Card");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->rect.anchorMin, card->rect.anchorMin);
    EXPECT_NEAR(copy->rect.eulerAngles().z, 30.0f, 1e-4);
    EXPECT_EQ(copiedLabel->text()->text, "Slime");
    EXPECT_EQ(copied->Count, 7);
    EXPECT_EQ(copied->Inside.get(), copiedLabel);
    EXPECT_EQ(copied->Label.get(), copiedLabel->text());
    EXPECT_EQ(copied->Self.get(), copied);
    EXPECT_EQ(copied->Outside.get(), other);
    EXPECT_FALSE(copied->started());
    ASSERT_EQ(copy->button()->onClick.persistent.size(), 1u);
    EXPECT_EQ(copy->button()->onClick.persistent[0].target.get(), copy);
    EXPECT_EQ(copy->button()->onClick.listenerCount(), 0u);

    // The copy is independent of its original.
    copiedLabel->text()->text = "Troll";
    copied->Count = 1;
    EXPECT_EQ(label->text()->text, "Slime");
    EXPECT_EQ(marker->Count, 7);

    // Its bound call reaches the copy's behaviour, not the original's.
    tree.click(copy);
    // The copy's first frame, which starts its behaviour; the press count is read after it.
    tree.runFrame(kFrame);
    EXPECT_TRUE(copied->started());
    EXPECT_EQ(copied->presses, 1);
    EXPECT_EQ(marker->presses, 0);
}

}  // namespace
}  // namespace mh
