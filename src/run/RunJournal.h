#pragma once

#include "platform/Records.h"
#include "scene/Behaviour.h"

#include <string>
#include <vector>

namespace mh {

class FightManager;
class Preferences;

// Whether a run on `floor` was dealt and never played: nothing cleared, no card, wait or shot. Such a
// run is given up without a word and leaves no record, whether from the title or the settings.
bool runUnplayed(const RecordedRun& run, int floor);
// The same for the saved run; without records to tell, a run counts as played.
bool savedRunUnplayed(const Preferences& prefs, const Records* records);
// The saved run, abandoned from the title where no game scene runs: its record (the counts as last
// kept, the floor, level and coins as last saved) goes into the records.
void recordSavedRunAbandoned(const Preferences& prefs, Records& records, float gameSpeed);

// Keeps the record of the run in play, on a node after the player's in the game scene, so that each
// frame it sees what the player's behaviours did in it: cards played, enemies killed, turns, time.
// The turn controller asks it for each new run's seed and hands it each run's end; it keeps the
// run in play in the records store, so a run restored after a restart goes on counting.
class RunJournal : public BehaviourOf<RunJournal> {
public:
    static constexpr const char* TypeName = "RunJournal";

    NodeRef Player;
    // The run in play as counted so far.
    RecordedRun Current;

    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    // Due when the frame has something new to count, and when the run in play is next kept.
    double secondsUntilDue() override;

    // A new run: the seed chosen on the title, or else one drawn from the game's own draws, becomes
    // the seed of every draw from here on. `resumeInPlay`: the records' run in play, begun by the
    // last run's end, is that run (the game was killed before it was saved).
    void BeginRun(bool resumeInPlay = false);
    // The saved run was recorded as over already: the game was killed after its end was recorded
    // and before the run after it was saved.
    bool SavedRunRecorded() const;
    // The run is over ("death" or "abandon"): its record goes into the store, and is returned. An
    // abandoned run that was never played goes without a record.
    RecordedRun EndRun(std::string ending, std::string killedBy);

private:
    FightManager* fight() const;
    void take(const RecordedRun& run);
    void keepInPlay(bool now);
    // Tells the player when the records cannot take a finished run, or the preferences the saved
    // run (a full or read-only disk).
    void tellRefusedWrites();
    bool prefsRefused() const;
    // An enemy below 1 health, counted once as killed on the frame it is seen.
    bool uncounted(const Node& enemy) const;

    bool begun_ = false;
    std::string lastTurn_;
    int lastBoltsShot_ = -1;
    int lastFloor_ = -1;
    std::vector<NodeRef> counted_;  // enemies already counted as killed
    double unsavedSeconds_ = 0;
    bool refusalTold_ = false;
    bool prefsRefusalTold_ = false;
};

}  // namespace mh
