#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// The screen laid over the game on the killing blow: the floor reached, what killed the player, the
// level and whether the run set a new highscore. A tap (or Enter) puts it away. It only shows what
// happened: the run's reset and save beneath it go on as they would without it.
class DeathScreen : public BehaviourOf<DeathScreen> {
public:
    static constexpr const char* TypeName = "DeathScreen";

    TextRef FloorText;
    TextRef CauseText;
    TextRef LevelText;
    TextRef HighscoreText;
    TextRef SeedText;

    // The last death, for other behaviours to read: Deaths counts the deaths seen in this scene.
    int Deaths = 0;
    int Floor = 0;
    std::string KilledBy;  // the enemy's name, "fire", "poison" or "abandoned"; "" when unknown
    int Level = 1;
    bool NewHighscore = false;
    std::string Seed;  // the dead run's seed code, set by the turn controller before Show; "" if unknown

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    // Called by the turn controller before it resets the run, with the run's last figures.
    void Show(int floor, std::string killedBy, int level);
    void Close();

private:
    int highscoreBefore_ = 0;  // the best floor before this run, to tell a new highscore
};

}  // namespace mh
