#include "scene/NameKey.h"
#include "scene/Node.h"
#include "scene/SceneTree.h"

#include "platform/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mh {
namespace {

// Two names that share a key: lookups must still tell them apart by their letters.
constexpr const char* kSameKeyA = "Torch91866";
constexpr const char* kSameKeyB = "Torch1102820";
static_assert(nameKey(kSameKeyA) == nameKey(kSameKeyB));

TEST(NameKey, NamesSharingAKeyAreStillToldApartByTheirLetters)
{
    Node parent("Parent");
    Node* a = parent.addChild(std::make_unique<Node>(kSameKeyA));
    Node* b = parent.addChild(std::make_unique<Node>(kSameKeyB));
    EXPECT_EQ(parent.child(kSameKeyA), a);
    EXPECT_EQ(parent.child(kSameKeyB), b);

    Services services;
    SceneTree tree{services};
    auto root = std::make_unique<Node>("Root");
    root->addChild(std::make_unique<Node>("First"))->setTag(kSameKeyB);
    Node* tagged = root->addChild(std::make_unique<Node>("Second"));
    tagged->setTag(kSameKeyA);
    tree.setRoot(std::move(root));
    EXPECT_EQ(tree.findWithTag(kSameKeyA), tagged);
}

// Each rename and retag is followed by lookups of the old and the new text; a key left behind
// would find the node under its old name or lose it under the new one.
TEST(NameKey, RenamingAndRetaggingMoveWhatTheLookupsFind)
{
    Services services;
    SceneTree tree{services};
    auto rootOwned = std::make_unique<Node>("Root");
    Node* root = rootOwned.get();
    tree.setRoot(std::move(rootOwned));
    Node* torch = root->addChild(std::make_unique<Node>("Torch"));
    Node* other = root->addChild(std::make_unique<Node>("Lamp"));

    torch->setName("Lamp");
    EXPECT_EQ(root->child("Torch"), nullptr);
    EXPECT_EQ(root->child("Lamp"), torch) << "the first child of that name, now the renamed one";
    torch->setName("Lantern");
    EXPECT_EQ(root->child("Lamp"), other);
    EXPECT_EQ(root->child("Lantern"), torch);
    EXPECT_EQ(root->child("lantern"), nullptr);

    other->setTag("Player");
    EXPECT_EQ(tree.findWithTag("Player"), other);
    other->setTag("");
    torch->setTag("Player");
    EXPECT_EQ(tree.findWithTag("Player"), torch);
    torch->setTag("Untagged");
    EXPECT_EQ(tree.findWithTag("Player"), nullptr);

    auto copy = root->clone();
    EXPECT_EQ(copy->child("Lantern")->tag(), "Untagged");
    EXPECT_EQ(copy->child("Lantern")->tagKey(), nameKey("Untagged"));
    EXPECT_EQ(copy->child("Lamp")->nameKey(), nameKey("Lamp"));
}

// Names are kept once for the program and shared by every node and copy; renaming a copy must
// leave its pattern's name alone.
TEST(NameKey, ACopySharesItsNameUntilRenamed)
{
    Node pattern("Card");
    auto copy = pattern.clone();
    EXPECT_EQ(&copy->name(), &pattern.name());
    copy->setName("Spare");
    EXPECT_EQ(pattern.name(), "Card");
    EXPECT_EQ(copy->name(), "Spare");
}

}  // namespace
}  // namespace mh
