/*
 * Brings about situations in which something is counted once and checks that the text shown or
 * printed uses the singular. Each case is a closure that builds its own fight, records screen or
 * temporary folder and returns the resulting text, so the cases share no state. A single loop runs
 * them and looks for the expected piece inside each text.
 */
#include "FightFixture.h"

#include "app/RecordsCommand.h"
#include "platform/RecordsFile.h"
#include "run/DetailsPanel.h"
#include "state/ShopManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace mh::test {
namespace {

// Our own texts and labels read "1 turn", "1 death", "1 run", "1 Coin" where the count is one (the
// feed lines and loot notices the rules give word for word are left as they are).
TEST(Plurals, OneOfAThingIsSingularInOurOwnTexts)
{
    struct Case {
        const char* name;
        std::function<std::string()> text;
        const char* expected;  // within the text
    };
    const Case cases[] = {
        {"an enemy burning and poisoned for one more turn, mid-fight",
         [] {
             Fight game;
             game.begin({"Slime"});
             game.enemy(0).OnFire = 1;
             game.enemy(0).Poisoned = 1;
             showDetails(*game.root(), game.enemyNode(0));
             return game.node("Details/Body")->text()->text;
         },
         "On fire: 1 turn left\nPoisoned: 1 turn left\n"},
        {"a card held through one turn",
         [] {
             Fight game;
             game.begin({"Troll"});
             // Waiting passes the turn without playing a card, and the eight seconds let the rest
             // of the round go by, so the card has been held through one turn.
             game.tap("Player/HUD/Willpower/Card");
             game.seconds(8);
             Node* card = Fight::living(game.hand()).at(0);
             showDetails(*game.root(), card);
             return game.node("Details/Body")->text()->text;
         },
         "Held 1 turn: supercharged in"},
        {"the records after the first death",
         [] {
             Fight game;
             game.begin({"Slime"});
             game.stats().Health = 0;
             game.seconds(3);
             // The fight's records are reopened for a second, separate screen. The cast is
             // unchecked and relies on the fixture keeping its records in a MemoryRecords.
             Headless screen(nullptr, static_cast<MemoryRecords&>(game.records()).reopened());
             screen.start("Records");
             screen.frames(2);
             // Both labels are joined so that one search covers them. The comma after "1 run" in
             // the expected text rules out "1 runs".
             return screen.node("Totals/Runs")->text()->text + " | " + screen.node("ChartArea/Caption")->text()->text;
         },
         "Runs: 1 (1 death, 0 abandoned) | Floor reached, last 1 run,"},
        {"the coins in the inventory and the shop, with one coin left",
         [] {
             Fight game;
             game.begin({"Slime"});
             // The coins live in the shop's manager, and the inventory label reads the same
             // number.
             game.node("Shop")->get<ShopManager>()->Coins = 1;
             game.tap("Player/HUD/OpenInventory");
             const std::string inventory = game.node("Inventory/CoinCount")->text()->text;
             game.node("Inventory")->setActive(false);
             game.node("Shop")->setActive(true);
             game.frames(2);
             Node* strip = game.node("Shop")->get<ShopManager>()->MiniInventory.get();
             return inventory + " | " + findPath(strip, "Coins/Text")->text()->text;
         },
         "1 Coin | 1 Coin"},
        {"an export of one run",
         [] {
             TempDir dir;
             const auto prefs = dir / "preferences.json";
             FileRecords records(FileRecords::besidePreferences(prefs));
             RecordedRun died;
             died.ending = "death";
             records.add(died);
             // The command is given only the preferences path and reads the run from the file
             // beside it, so the run has to be written out first.
             records.flush();
             std::ostringstream out, err;
             runRecordsCommand({"export", (dir / "out.json").string()}, prefs, out, err);
             return out.str();
         },
         "exported 1 run to"},
    };
    for (const Case& c : cases) {
        const std::string text = c.text();
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << ":\n" << text;
    }
}

}  // namespace
}  // namespace mh::test
