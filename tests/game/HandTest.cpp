/*
 * Tests the player's hand and card inventory in fights set up by the Fight fixture. Two helpers
 * steer a draw: offerOnly decides which cards the inventory offers, and drawWith queues the random
 * number by which NewCard chooses among them. The later tests cover selection, supercharging, the
 * look of an inventory slot and the card templates. Several run a frame between an action and its
 * checks, so that work left for the next frame is seen too.
 */
#include "FightFixture.h"
#include "draw/Palette.h"

#include "player/SelectedCard.h"
#include "scene/Templates.h"

#include <optional>

namespace mh::test {
namespace {

// Leaves only the given card-inventory slots offering cards: (card, locked).
void offerOnly(Fight& game, const std::vector<std::pair<std::string, bool>>& offers)
{
    // Counts only children that hold a SelectedCard, so a child without one uses up no offer.
    // Slots past the end of the list are emptied and locked, which wipes what an earlier call
    // offered.
    std::size_t next = 0;
    for (Node* slot : Fight::living(game.node("Inventory/CardInventory"))) {
        auto* selected = slot->get<SelectedCard>();
        if (!selected) continue;
        selected->Selected = next < offers.size() ? offers[next].first : "";
        selected->Locked = next < offers.size() ? offers[next].second : true;
        ++next;
    }
}

std::string drawWith(Fight& game, int entry)
{
    // Queued before NewCard, which uses it as the position in its list of chances; "None" asks for
    // a random draw instead of a named card. The frame afterwards lets the replaced card go before
    // the next draw.
    game.random().pushInt(entry);
    Node* card = game.attack().NewCard("None", Fight::living(game.hand()).at(0));
    game.frames(1);
    return card ? card->name() : "";
}

TEST(Draw, EachEntryOfTheListIsOneChanceOfItsCard)
{
    Fight game;
    game.begin({"Slime"});
    // Fireball has Chance 2, Slash 4; the locked slot still counts.
    offerOnly(game, {{"Fireball", false}, {"Slash", true}});
    std::vector<std::string> drawn;
    for (int entry = 0; entry < 6; ++entry) drawn.push_back(drawWith(game, entry));
    // Each card fills as many entries in a row as its Chance: Fireball takes 0 and 1, Slash 2 to
    // 5, so 2 + 4 = 6 entries.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Fireball", "Fireball", "Slash", "Slash", "Slash", "Slash"}));

    offerOnly(game, {{"Defend", false}});
    for (int entry = 0; entry < 3; ++entry) EXPECT_EQ(drawWith(game, entry), "Defend");
}

TEST(Draw, NothingToDrawOrNoSuchCardKeepsTheSlot)
{
    Fight game;
    game.begin({"Slime"});
    Node* slot = Fight::living(game.hand()).at(1);
    struct Case {
        std::vector<std::pair<std::string, bool>> offers;
        std::string asked;
        std::string message;
    };
    // The first two draw at random, from an empty list and from a card without a record; the last
    // two ask by name. The last name would lead from the action cards to an enemy's template and
    // must be refused.
    for (const Case& c :
         {Case{{}, "None", "offers no card to draw"}, Case{{{"Lightning", false}}, "None", "has no card record"},
          Case{{{"Slash", false}}, "Lightning", "there is no action card \"Lightning\""},
          Case{{{"Slash", false}}, "../Enemies/Slime", "there is no action card"}}) {
        offerOnly(game, c.offers);
        game.attack().Target = game.enemyNode(0);
        testing::internal::CaptureStderr();
        Node* card = game.attack().NewCard(c.asked, slot);
        std::string err = testing::internal::GetCapturedStderr();
        game.frames(1);
        EXPECT_EQ(card, nullptr);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_FALSE(slot->destroyRequested());
        EXPECT_EQ(Fight::living(game.hand()).size(), 5u);
    }
}

TEST(Draw, TheNewCardTakesTheSlotsPlaceAndDrawOrder)
{
    // Each pair is the old card's tilt and the place its replacement must get. Places run from the
    // highest tilt to the lowest, with 355 and 350 counted as -5 and -10. The last pair tilts the
    // middle card to 20, beyond the first card's 10, so the replacement moves to place 0.
    const std::vector<std::pair<float, std::size_t>> tilts = {{10, 0}, {5, 1}, {0, 2}, {355, 3}, {350, 4}, {20, 0}};
    for (const auto& [tilt, index] : tilts) {
        Fight game;
        game.begin({"Slime"});
        std::vector<Node*> slots = Fight::living(game.hand());
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i]->rect.setRotationZ(10.0f - 5.0f * static_cast<float>(i));
        Node* old = slots[tilt == 20 ? 2 : index];
        old->rect.setRotationZ(tilt);
        // An upright card keeps its place left to right: its left edge stays among the others'.
        const Vec2 min{old->rect.anchorMin.x, 0.1f}, max{old->rect.anchorMax.x, 0.9f};
        old->rect.setAnchors(min, max);
        // The new card must not take this scale over: it comes out at 1, while tilt and anchors
        // are kept.
        old->rect.scale = {0.5f, 0.5f, 1};
        game.attack().Target = game.enemyNode(0);
        Node* card = game.attack().NewCard("Heal", old);
        EXPECT_EQ(card->siblingIndex(), index) << tilt;
        EXPECT_FALSE(game.attack().Target);
        game.frames(1);
        // Asked again after the frame, since the old card's removal must not shift the new one.
        EXPECT_EQ(card->siblingIndex(), index) << tilt;
        EXPECT_EQ(Fight::living(game.hand()).size(), 5u);
        EXPECT_FLOAT_EQ(card->rect.eulerAngles().z, tilt);
        EXPECT_EQ(card->rect.anchorMin, min);
        EXPECT_EQ(card->rect.anchorMax, max);
        EXPECT_EQ(card->rect.offsetMin, (Vec2{0, 0}));
        EXPECT_EQ(card->rect.scale, (Vec3{1, 1, 1}));
        EXPECT_EQ(card->get<UseActionCard>()->TurnsHeld, 0);
    }
}

TEST(Select, TapsPickAndDropACardOnlyInThePlayersTurn)
{
    Fight game;
    game.begin({"Slime"});
    Node* a = game.give(0, "Defend");  // the tiled hand puts it in the middle, at index 1 of five
    Node* b = game.give(4, "Defend");
    game.stats().Shield = game.stats().MaxShield;  // so Defend cannot play and stays selected
    a->get<UseActionCard>()->Willpower = 0;
    b->get<UseActionCard>()->Willpower = 0;

    game.tap(a);
    EXPECT_EQ(game.attack().ActiveCard, a);
    game.tap(b);
    EXPECT_EQ(game.attack().ActiveCard, b);
    // A second tap on the selected card drops it. Nothing is selected from here on, so the last
    // check passes only if the tap outside the player's turn is ignored.
    game.tap(b);
    EXPECT_FALSE(game.attack().ActiveCard);
    game.fm().CurrentTurn = "PlayerWorking";
    game.tap(a);
    EXPECT_FALSE(game.attack().ActiveCard);
}

struct CrossbowTap {
    int boltsShoot, bolts;
    bool crossbowActive;
    bool activeAfter;
};

TEST(Select, CrossbowNeedsABoltAndAShotButCanAlwaysBeDropped)
{
    Fight game;
    game.begin({"Slime"});
    Node* crossbow = game.node("Player/HUD/Crossbow");
    // Picking needs both counts above zero, so 1 and 5 succeed while 0 and 5 or 1 and 0 fail.
    // Dropping ignores them: even 0 and 0 lets go.
    for (const CrossbowTap& c :
         {CrossbowTap{1, 5, false, true}, CrossbowTap{0, 5, false, false}, CrossbowTap{1, 0, false, false},
          CrossbowTap{1, 5, true, false}, CrossbowTap{0, 0, true, false}}) {
        game.attack().BoltsShoot = c.boltsShoot;
        game.attack().Bolts = c.bolts;
        game.attack().ActiveCard = c.crossbowActive ? crossbow : nullptr;
        game.attack().Target = {};
        game.tap(crossbow);
        EXPECT_EQ(game.attack().ActiveCard == crossbow, c.activeAfter) << c.boltsShoot << " " << c.bolts;
    }
}

TEST(SuperCharge, ShowsTheChargedFaceUprightOnATiltedCard)
{
    Fight game;
    game.begin({"Slime"});
    Node* card = game.give(0, "Slash");
    card->rect.setRotationZ(355);
    auto* use = card->get<UseActionCard>();
    Node* plain = card->child(std::size_t{2});
    Node* charged = card->child(std::size_t{3});
    EXPECT_EQ(charged->rect.scale, (Vec3{0, 0, 1})) << "hidden until supercharged";
    use->SuperCharge();
    // A second call must leave the card charged, not switch it back.
    use->SuperCharge();
    EXPECT_TRUE(use->SuperCharged);
    EXPECT_EQ(card->button()->colors.normal, palette::Gold);
    EXPECT_EQ(card->button()->colors.highlighted, palette::Gold);
    EXPECT_EQ(card->button()->colors.pressed, palette::Ember);
    EXPECT_EQ(plain->rect.scale, (Vec3{0, 0, 1}));
    EXPECT_EQ(charged->rect.scale, (Vec3{1, 1, 1}));
    // The charged face turns against the card's tilt: at 355 it needs 5, and 355 + 5 = 360 wraps
    // to 0.
    EXPECT_FLOAT_EQ(RectLayout::wrapDegrees(card->rect.eulerAngles().z + charged->rect.eulerAngles().z), 0.0f);
}

struct SlotLook {
    float alpha;
    std::string selected;
    bool locked;
    std::optional<Color> look;  // none: the slot is left alone
    bool picture;
};

TEST(CardInventory, ReImageShowsTheCardOrAnEmptyOrLockedSlot)
{
    Fight game;
    game.begin({"Slime"});
    Node* page = game.node("Inventory/CardInventory");
    Node* slot = page->child("Slot0");
    auto* selected = slot->get<SelectedCard>();
    for (const SlotLook& c : {SlotLook{1, "Heal", false, palette::Plain, true}, SlotLook{1, "", false, palette::Ash, false},
                              SlotLook{1, "Heal", true, palette::Stone, true}, SlotLook{0, "Heal", false, std::nullopt, false}}) {
        // The cases share one slot, so its colour is reset here. The last case starts with the
        // picture left by the locked Heal, which must be gone afterwards although an invisible
        // slot gets no new look.
        slot->image()->color = {1, 1, 1, c.alpha};
        selected->Selected = c.selected;
        selected->Locked = c.locked;
        selected->ReImage();
        game.frames(1);
        EXPECT_EQ(slot->child("Picture") != nullptr, c.picture) << c.selected << c.locked;
        if (c.picture) {
            EXPECT_EQ(slot->child("CardName")->text()->text, "Heal");
        }
        if (c.look) {
            EXPECT_EQ(slot->image()->color, *c.look);
        } else {
            EXPECT_FLOAT_EQ(slot->image()->color.a, 0.0f) << "an invisible slot is left alone";
        }
    }
}

TEST(CardTemplates, EveryCardNamesItselfAndShowsWhatItDoes)
{
    Fight game;
    const std::vector<std::pair<std::string, std::string>> cards = {
        {"Slash", "Slash"},         {"Bash", "Bash"},     {"Fireball", "Fireball"}, {"PoisonStab", "Poison Stab"},
        {"Whirlwind", "Whirlwind"}, {"Defend", "Defend"}, {"Heal", "Heal"}};
    for (const auto& [resource, display] : cards) {
        auto card = game.session->templates().instantiate("Cards/Actions/" + resource);
        EXPECT_EQ(card->name(), resource);
        // RealName holds the resource name and CardName the one shown to the player; of these
        // cards only PoisonStab has two that differ.
        EXPECT_EQ(card->child("RealName")->text()->text, resource);
        EXPECT_EQ(card->child("CardName")->text()->text, display);
        auto* use = card->get<UseActionCard>();
        ASSERT_NE(use, nullptr);
        EXPECT_GT(use->Willpower, 0);
        // Chance is the number of entries a card gets in the draw, so with 0 it could not come up
        // at random.
        EXPECT_GT(use->Chance, 0);
        EXPECT_NE(card->button(), nullptr);
        EXPECT_NE(card->child("Picture"), nullptr);
        EXPECT_EQ(card->child("Cost")->text()->text, std::to_string(use->Willpower) + " Will");
        // The plain face tells what supercharging brings; the supercharged face says it with its marker.
        EXPECT_NE(card->child(std::size_t{2})->text()->text.find("SC"), std::string::npos) << resource;
        EXPECT_NE(card->child(std::size_t{3})->child("Text")->child("Marker"), nullptr) << resource;
        EXPECT_NE(card->child(std::size_t{3})->child("Text")->text()->text, "") << resource;
    }
}

}  // namespace
}  // namespace mh::test
