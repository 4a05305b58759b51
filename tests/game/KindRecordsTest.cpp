/*
 * Checks the records of cards, enemies, crossbows, items, loot and the shop from both sides: the
 * shipped ones must give known figures and texts, and broken ones must be refused. The first three
 * tests load the kinds directory of MURKHOLLOW_ASSETS and compare it with tables. The refusal test
 * writes one faulty record into an empty directory, mostly by altering a valid text through
 * replaced(), and expects a SceneError naming the file and the field. The last test goes through a
 * GameSession on a copied asset tree, because there the fault shows only when a template is
 * instantiated.
 */
#include "app/GameSession.h"
#include "content/CardFace.h"
#include "content/KindLibrary.h"
#include "scene/SceneFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mh {
namespace {

using test::TempDir;

// A valid card that the cases break in one spot each. The cases search for exact pieces of this
// text, so its spacing and the order of its figures matter: "[1, 2]" must stay the roll and be
// found before any other such pair.
const std::string kCard = R"({"id": "Jab", "name": "Jab", "look": "Cards/Actions/Slash", "type": "Attack", "cost": 1,
  "chance": 2, "target": "enemy", "effects": [{"effect": "damage", "roll": [1, 2], "supercharged": [2, 3]}]})";
// A valid enemy whose two moves cover the draws 1 to 3 and 4 without a gap, and whose spawn range
// starts at 1. The gap cases depend on both.
const std::string kEnemy = R"({"id": "Imp", "name": "Imp", "look": "Cards/Enemies/Slime", "health": 3, "base xp": 5,
  "spawn": [1, 4], "moves": [{"draw": [1, 3], "name": "Claw", "move": "hit", "damage": [1, 2],
  "hit": "The Imp claws you for {n} damage!", "blocked": "The Imp scratches {n} shield off!"},
  {"draw": [4, 4], "name": "Sulk", "move": "wait", "hit": "The Imp sulks."}]})";

// Changes the first occurrence only and works on its own copy, so the shared records stay valid
// for the other cases.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    // Without this throw, a case whose search text no longer matches would quietly test an
    // unbroken record.
    if (at == std::string::npos) throw std::logic_error("no '" + from + "' to replace");
    return text.replace(at, from.size(), to);
}

TEST(KindRecords, TheGamesOwnRecordsLoadWithTheirSpawnRanges)
{
    const auto kinds = KindLibrary::load(std::filesystem::path(MURKHOLLOW_ASSETS) / "kinds");
    EXPECT_EQ(kinds->cards().size(), 7u);
    EXPECT_EQ(kinds->enemies().size(), 10u);
    // The spawn ranges together cover the draws 1 to 29, which is why 29 still gives an enemy
    // below and 30 gives none.
    EXPECT_EQ(kinds->spawnDraws(), 29);
    struct Spawn {
        int draw;
        const char* kind;
    };
    // The draws sit on the edges: 1 and 29 are the two ends, and 8 and 9 lie on either side of the
    // border between Slime and Skeleton.
    for (const Spawn& s : {Spawn{1, "Slime"}, Spawn{8, "Slime"}, Spawn{9, "Skeleton"}, Spawn{19, "Troll"},
                           Spawn{28, "Ghost"}, Spawn{29, "HugeRat"}}) {
        // An assertion rather than an expectation, since the next line dereferences the result.
        ASSERT_NE(kinds->spawnedBy(s.draw), nullptr) << s.draw;
        EXPECT_EQ(kinds->spawnedBy(s.draw)->id, s.kind) << s.draw;
    }
    EXPECT_EQ(kinds->spawnedBy(30), nullptr);
    ASSERT_NE(kinds->boss(), nullptr);
    EXPECT_EQ(kinds->boss()->id, "Slertch");
}

// The faces are made from the figures; these are the texts the cards have always shown.
TEST(KindRecords, EveryCardsFaceIsMadeFromItsFigures)
{
    const auto kinds = KindLibrary::load(std::filesystem::path(MURKHOLLOW_ASSETS) / "kinds");
    struct Face {
        const char* id;
        const char* cost;
        const char* effect;
        const char* charged;
    };
    // Seven rows for the seven cards counted in the first test. Fireball shows how two effects
    // combine: the bracket lists both supercharged ranges in the order of the effects, 1-3 for
    // damage and 2-4 for burn, and the charged text spells them out as "1-3 damage, 2-4 burn".
    for (const Face& f : {
             Face{"Bash", "1 Will", "1-2 damage (SC 1-5)", "1-5 damage"},
             Face{"Defend", "2 Will", "+1 shield (SC +2)", "+2 shield"},
             Face{"Fireball", "3 Will", "0-2 damage, 1-2 burn (SC 1-3, 2-4)", "1-3 damage, 2-4 burn"},
             Face{"Heal", "1 Will", "heals 1-5 (SC 3-7)", "heals 3-7"},
             Face{"PoisonStab", "3 Will", "0-2 dmg, 1-2 poison (SC 1-3, 2-4)", "1-3 dmg, 2-4 poison"},
             Face{"Slash", "2 Will", "1-3 damage (SC 2-4)", "2-4 damage"},
             Face{"Whirlwind", "4 Will", "1-3 to all (SC 2-5)", "2-5 to all"},
         }) {
        const CardKind* kind = kinds->card(f.id);
        ASSERT_NE(kind, nullptr) << f.id;
        const CardFace face = faceOf(*kind);
        EXPECT_EQ(face.cost, f.cost) << f.id;
        EXPECT_EQ(face.effect, f.effect) << f.id;
        EXPECT_EQ(face.charged, f.charged) << f.id;
    }
}

// The crossbow page's lines are made from the figures; these are the lines it has always shown.
TEST(KindRecords, EveryCrossbowsLineIsMadeFromItsFigures)
{
    const auto kinds = KindLibrary::load(std::filesystem::path(MURKHOLLOW_ASSETS) / "kinds");
    struct Line {
        const char* id;
        const char* name;
        const char* line;
        int shots;
    };
    // The shots are checked apart from the line. SmallCrossbow alone has 2, while DoubleCrossbow
    // stays at 1 because its second target does not count as another shot.
    for (const Line& l : {Line{"BasicCrossbow", "Basic Crossbow", "One bolt, 1 damage.", 1},
                          Line{"StrongCrossbow", "Strong Crossbow", "1-2 damage.", 1},
                          Line{"DoubleCrossbow", "Double Crossbow", "Hits the target and a random enemy.", 1},
                          Line{"SmallCrossbow", "Small Crossbow", "Two shots a turn.", 2},
                          Line{"FireCrossbow", "Fire Crossbow", "1 damage and up to 3 burn.", 1},
                          Line{"PoisonousCrossbow", "Poisonous Crossbow", "1 damage and up to 3 poison.", 1}}) {
        const CrossbowKind* kind = kinds->crossbow(l.id);
        ASSERT_NE(kind, nullptr) << l.id;
        EXPECT_EQ(kind->name, l.name);
        EXPECT_EQ(describeCrossbow(*kind), l.line) << l.id;
        EXPECT_EQ(kind->shots, l.shots) << l.id;
    }
    // Each of the six rows was found by its own id, so this count shows that the table covers
    // every crossbow. A new record needs a new row here.
    EXPECT_EQ(kinds->crossbows().size(), 6u);
}

// A record the game could not play never gets as far as a fight: the load stops on it and says
// which file and which field.
TEST(KindRecords, ARecordTheGameCannotPlayIsRefusedWithItsFileAndField)
{
    struct Case {
        const char* name;
        std::string file;  // under kinds/
        std::string text;
        // The path of the field within the record, with rows counted from 0: moves[1].draw is the
        // draw of the second move.
        std::string field;
        // A fragment that may stand anywhere in the message.
        std::string says;
    };
    // Two cases also fix which fault is reported first. Renaming cost to costs leaves the record
    // without a cost as well, yet the unknown field is the one named. The item find with a roll
    // names the item X, which has no record, yet the roll is what gets refused. In the gap cases
    // the expected start is one past the end of the row before: [1, 2] followed by [4, 4] must
    // start at 3.
    const std::vector<Case> cases = {
        {"an effect outside the vocabulary", "cards/Jab.json", replaced(kCard, "\"damage\"", "\"freeze\""),
         "effects[0].effect", "\"freeze\", which the game cannot play"},
        {"a field the game does not know", "cards/Jab.json", replaced(kCard, "\"cost\"", "\"costs\""), "costs",
         "is not a field the game knows"},
        {"a missing cost", "cards/Jab.json", replaced(kCard, "\"cost\": 1,", ""), "cost", "is missing"},
        {"a roll that runs backwards", "cards/Jab.json", replaced(kCard, "[1, 2]", "[3, 1]"), "effects[0].roll",
         "goes from 3 down to 1"},
        {"a target outside the vocabulary", "cards/Jab.json", replaced(kCard, "\"enemy\"", "\"friend\""), "target",
         "\"friend\", which the game cannot play"},
        {"an enemy effect on the player", "cards/Jab.json", replaced(kCard, "\"enemy\"", "\"self\""),
         "effects[0].effect", "needs an enemy"},
        {"an id that is not the file's name", "cards/Punch.json", kCard, "id", "the file is named Punch.json"},
        {"a move outside the vocabulary", "enemies/Imp.json",
         replaced(kEnemy, "\"hit\", \"damage\"", "\"teleport\", \"damage\""), "moves[0].move",
         "\"teleport\", which the game cannot play"},
        {"a move without its roll", "enemies/Imp.json", replaced(kEnemy, "\"damage\": [1, 2],", ""), "moves[0].damage",
         "is missing"},
        {"a move with a parameter it does not play", "enemies/Imp.json",
         replaced(kEnemy, "\"damage\": [1, 2],", "\"damage\": [1, 2], \"heal\": [1, 1],"), "moves[0].heal",
         "is not a parameter of the move \"hit\""},
        {"move rows with a gap", "enemies/Imp.json", replaced(kEnemy, "[4, 4]", "[5, 5]"), "moves[1].draw",
         "must start at 4"},
        {"a health below 1", "enemies/Imp.json", replaced(kEnemy, "\"health\": 3", "\"health\": 0"), "health",
         "must be from 1"},
        {"a resistance of 0", "enemies/Imp.json",
         replaced(kEnemy, "\"spawn\"", "\"resistances\": {\"fire\": 0}, \"spawn\""), "resistances.fire",
         "must be from 1"},
        {"a bolt's status outside the vocabulary", "crossbows/Frost.json",
         R"({"id": "Frost", "name": "Frost", "shots": 1, "damage": [1, 1], "status": {"effect": "ice", "up to": 2}})",
         "status.effect", "\"ice\", which the game cannot play"},
        {"a crossbow that never shoots", "crossbows/Frost.json",
         R"({"id": "Frost", "name": "Frost", "shots": 0, "damage": [1, 1]})", "shots", "must be from 1"},
        {"an item effect outside the vocabulary", "items/Elixir.json",
         R"({"id": "Elixir", "name": "Elixir", "effect": "fly", "amount": 2})", "effect",
         "\"fly\", which the game cannot play"},
        {"an item without its amount", "items/Elixir.json", R"({"id": "Elixir", "name": "Elixir", "effect": "heal"})",
         "amount", "is missing"},
        {"spawn ranges that leave a gap", "enemies/Imp.json", replaced(kEnemy, "[1, 4]", "[2, 4]"), "spawn",
         "must start at 1"},
        {"a find of an item with no record", "loot.json",
         R"({"one in": 2, "finds": [{"draw": [1, 1], "find": "item", "item": "Elixir"}]})", "finds[0].item",
         "\"Elixir\", which has no record in items/"},
        {"a find outside the vocabulary", "loot.json",
         R"({"one in": 2, "finds": [{"draw": [1, 1], "find": "gems", "roll": [1, 2]}]})", "finds[0].find",
         "\"gems\", which the game cannot play"},
        {"coins found without their roll", "loot.json", R"({"one in": 2, "finds": [{"draw": [1, 1], "find": "coins"}]})",
         "finds[0].roll", "is missing"},
        {"an item find with a roll", "loot.json",
         R"({"one in": 2, "finds": [{"draw": [1, 1], "find": "item", "item": "X", "roll": [1, 1]}]})", "finds[0].roll",
         "is not a figure of an item find"},
        {"finds that leave a gap", "loot.json",
         R"({"one in": 2, "finds": [{"draw": [1, 2], "find": "coins", "roll": [1, 2]},
             {"draw": [4, 4], "find": "bolts", "roll": [1, 3]}]})",
         "finds[1].draw", "must start at 3"},
        {"a restorative of an item with no record", "shop.json", R"({"restoratives": [{"type": "Will", "item": "Tea"}]})",
         "restoratives[0].item", "\"Tea\", which has no record in items/"},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so that the broken record of an earlier one cannot be
        // what stops the load.
        TempDir dir;
        const auto file = dir.write("kinds/" + c.file, c.text);
        try {
            KindLibrary::load(dir / "kinds");
            // Reached only if the load accepted the record. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const SceneError& e) {
            const std::string said = e.what();
            // File and field must stand together in the message. The closing quote matters, as it
            // keeps 'cost' from being satisfied by 'costs'.
            EXPECT_NE(said.find(file.string() + ": field '" + c.field + "'"), std::string::npos)
                << c.name << ": " << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
        }
    }
}

// A card template that names a kind with no record is refused when it is read, with its file.
TEST(KindRecords, ATemplateNamingAKindWithNoRecordIsRefusedWithItsFile)
{
    // Declared before the session, so it outlives the session that reads its files.
    TempDir dir;
    const auto assets = dir / "assets";
    // The whole tree is copied because the test deletes a record, and the shared assets must stay
    // whole for other tests.
    std::filesystem::copy(MURKHOLLOW_ASSETS, assets, std::filesystem::copy_options::recursive);
    // Only the record goes. The Bash template stays and still names it.
    std::filesystem::remove(assets / "kinds/cards/Bash.json");
    SessionConfig config;
    config.assets = assets;
    // Made outside the try block: a missing card record must not stop the session from being
    // built, only the template from being instantiated.
    GameSession session(std::move(config));
    try {
        session.templates().instantiate("Cards/Actions/Bash");
        ADD_FAILURE() << "a card with no record was made";
    } catch (const SceneError& e) {
        const std::string said = e.what();
        // The error points at the template and its Kind field, the place where the name is
        // written, not at the absent record.
        EXPECT_NE(said.find((assets / "templates/Cards/Actions/Bash.json").string() + ": field 'Kind'"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("\"Bash\", which has no record"), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace mh
