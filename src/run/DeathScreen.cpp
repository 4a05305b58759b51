/*
 * Fills in and shows the death summary, and keeps its figures in fields that outlast the closing
 * of the screen. Start notes the stored highscore and hides the node; each Show compares against
 * that note, then renews it for the next run. Close only hides the node.
 */
#include "run/DeathScreen.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "state/StoreKeys.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(DeathScreen)

void DeathScreen::fields(FieldVisitor& v)
{
    v("FloorText", FloorText);
    v("CauseText", CauseText);
    v("LevelText", LevelText);
    v("HighscoreText", HighscoreText);
    v("SeedText", SeedText);
    v("Deaths", Deaths);
    v("Floor", Floor);
    v("KilledBy", KilledBy);
    v("Level", Level);
    v("NewHighscore", NewHighscore);
    v("Seed", Seed);
}

void DeathScreen::methods(MethodVisitor& v)
{
    v.method("Close", [this](const Value&) { Close(); });
}

void DeathScreen::start()
{
    // A restored run may already hold the record; only a floor beyond it counts as new.
    highscoreBefore_ = services().prefs->getInt(storekeys::Highscore);
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { Close(); });
    node()->setActive(false);
}

void DeathScreen::Show(int floor, std::string killedBy, int level)
{
    const int highscore = services().prefs->getInt(storekeys::Highscore);
    ++Deaths;
    Floor = floor;
    KilledBy = std::move(killedBy);
    Level = level;
    // The stored highscore may already include this run's floor, hence the two tests. With 10
    // noted at start and 12 stored by now, dying on floor 12 is new: 12 > 10 and 12 >= 12. The
    // note then becomes 12, so another death on 12 is not.
    NewHighscore = floor > highscoreBefore_ && floor >= highscore;
    highscoreBefore_ = std::max(highscoreBefore_, highscore);

    if (Text* t = FloorText.get()) t->text = "Floor reached: " + std::to_string(Floor);
    if (Text* t = CauseText.get()) {
        // "abandoned" is a marker rather than a killer's name, so it gets its own sentence.
        if (KilledBy == "abandoned") t->text = "You abandoned the run";
        else t->text = "Killed by: " + (KilledBy.empty() ? std::string("unknown") : KilledBy);
    }
    if (Text* t = LevelText.get()) t->text = "Level: " + std::to_string(Level);
    if (Text* t = HighscoreText.get())
        t->text = NewHighscore ? "New highscore!" : "Highscore: " + std::to_string(highscore);
    if (Text* t = SeedText.get()) t->text = Seed.empty() ? std::string() : "Seed: " + Seed;
    node()->setActive(true);
}

void DeathScreen::Close() { node()->setActive(false); }

}  // namespace mh
