#include "game/FightFixture.h"

#include "player/SelectedCard.h"

#include <gtest/gtest.h>

#include <string>

namespace mh::test {
namespace {

std::string text(Node* n) { return n && n->text() ? n->text()->text : std::string("(none)"); }

// The card page shows each card's own text and cost beside its picture and name.
TEST(InventoryTexts, TheCardPageShowsWhatEachCardDoes)
{
    Fight game;
    game.begin({"HugeRat"});
    game.tap("Player/HUD/OpenInventory");
    game.tap("Inventory/Main/CardInventoryCard");
    game.frames(1);
    int slots = 0;
    for (Node* slot : Fight::living(game.node("Inventory/CardInventory"))) {
        auto* selected = slot->get<SelectedCard>();
        if (!selected || selected->Selected.empty()) continue;
        ++slots;
        auto card = game.session->templates().instantiate("Cards/Actions/" + selected->Selected);
        for (const char* part : {"CardName", "Effect", "Cost"})
            EXPECT_EQ(text(slot->child(part)), text(card->child(part))) << selected->Selected << " " << part;
    }
    EXPECT_EQ(slots, 7);
}

// The item page says what each item does, and only while it is open.
TEST(InventoryTexts, TheItemPageSaysWhatEachItemDoes)
{
    Fight game;
    game.begin({"HugeRat"});
    Node* notes = game.node("Inventory/ItemNotes");
    game.tap("Player/HUD/OpenInventory");
    game.frames(1);
    EXPECT_FALSE(notes->activeSelf()) << "not on the main page";
    game.tap("Inventory/Main/ItemInventoryCard");
    game.frames(1);
    ASSERT_TRUE(notes->activeSelf());
    EXPECT_EQ(text(notes), "Health Potion: +5 health, up to your maximum\n"
                           "Will Potion: +5 will power, up to your maximum\n"
                           "Neutralizer: puts out the fire and cures the poison on you\n"
                           "Leather Straps: +1 shield, up to your maximum");

    // What the note says is what the potion does.
    game.stats().Health = 3;
    game.tap("Inventory/ItemInventory/HealthPotion");
    EXPECT_EQ(game.stats().Health, 8);
    game.tap("Inventory/ItemInventory/Exit");
    game.frames(1);
    EXPECT_FALSE(notes->activeSelf());
}

}  // namespace
}  // namespace mh::test
