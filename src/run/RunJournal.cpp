#include "run/RunJournal.h"

#include "content/KindLibrary.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/RecordsText.h"
#include "platform/Services.h"
#include "run/SeedCode.h"
#include "scene/BehaviourRegistry.h"
#include "scene/FieldAccess.h"
#include "scene/SceneTree.h"
#include "state/AttackScript.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/StoreKeys.h"
#include "state/TurnStates.h"
#include "state/UseActionCard.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace mh {

MH_REGISTER_BEHAVIOUR(RunJournal)

namespace {
// The run in play is written to the store with each new floor and this often between: a kill loses
// at most these seconds of counts, and a long history is not rewritten at every card.
constexpr double kSecondsBetweenKeeps = 10.0;
constexpr int kTimedFloor = 10;

std::string localTimestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

// A played card is counted by its kind's name, as its record gives it.
std::string cardName(const Node& card, const KindLibrary* kinds)
{
    const auto* use = card.get<UseActionCard>();
    const CardKind* kind = use && kinds ? kinds->card(use->Kind) : nullptr;
    return kind ? kind->name : card.name();
}

// Counts stop at the most the records keep instead of wrapping.
void countOne(int& n) { n = std::min(n, kMostRecordedCount - 1) + 1; }

bool easyModeOn(const Preferences* prefs) { return prefs && prefs->getFloat(storekeys::EasyModeFactor) < 1.0f; }
bool easyModeOn(const Services& services) { return easyModeOn(services.prefs); }

bool played(const RecordedRun& run) { return run.turns > 0 || !run.cardsPlayed.empty() || !run.enemiesKilled.empty(); }

void end(RecordedRun& run, std::string ending, std::string killedBy)
{
    run.ending = std::move(ending);
    run.killedBy = std::move(killedBy);
    run.endedAt = localTimestamp();
}

// A finished run joins the history and is no longer the run in play.
void keepFinished(Records& records, const RecordedRun& run)
{
    records.add(run);
    records.setInPlay(std::nullopt);
}
}  // namespace

// Floor 1 too: runs after a death began there before every run began on floor 0.
bool runUnplayed(const RecordedRun& run, int floor) { return floor <= 1 && !played(run); }

bool savedRunUnplayed(const Preferences& prefs, const Records* records)
{
    if (!records) return false;
    const std::optional<RecordedRun>& inPlay = records->inPlay();
    return inPlay && runUnplayed(*inPlay, prefs.getInt(storekeys::LastFloorOn));
}

void recordSavedRunAbandoned(const Preferences& prefs, Records& records, float gameSpeed)
{
    RecordedRun run = records.inPlay().value_or(RecordedRun{});
    run.floor = prefs.getInt(storekeys::LastFloorOn);
    run.level = prefs.getInt(storekeys::Level);
    run.coins = prefs.getInt(storekeys::Coins);
    run.easyMode = run.easyMode || easyModeOn(&prefs);
    run.gameSpeed = gameSpeed;
    end(run, "abandon", "");
    keepFinished(records, run);
}

void RunJournal::fields(FieldVisitor& v) { v("Player", Player); }

FightManager* RunJournal::fight() const { return Player ? Player->get<FightManager>() : nullptr; }

void RunJournal::start()
{
    if (begun_) return;  // the turn controller started a new run before this start
    // A restored run goes on with the record it had; a store from before the records has none.
    const std::optional<RecordedRun> inPlay = services().records ? services().records->inPlay() : std::nullopt;
    take(inPlay.value_or(RecordedRun{}));
    begun_ = true;
}

bool RunJournal::SavedRunRecorded() const
{
    const Records* records = services().records;
    const Preferences* prefs = services().prefs;
    if (!records || !prefs || !prefs->hasKey(storekeys::RunsRecordedBefore)) return false;
    const std::string before = prefs->getString(storekeys::RunsRecordedBefore);
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(before.data(), before.data() + before.size(), n);
    // A count that cannot be read says nothing either way: the run goes on.
    return ec == std::errc{} && end == before.data() + before.size() && n < records->finishedRuns();
}

void RunJournal::take(const RecordedRun& run)
{
    Current = run;
    counted_.clear();
    lastTurn_.clear();
    lastBoltsShot_ = -1;
    lastFloor_ = -1;
    unsavedSeconds_ = 0;
}

void RunJournal::BeginRun(bool resumeInPlay)
{
    Records* records = services().records;
    const std::optional<RecordedRun> inPlay = resumeInPlay && records ? records->inPlay() : std::nullopt;
    const bool resume = inPlay && inPlay->seed != kUnknownSeed;
    auto choice = records && !resume ? records->takeNextSeed() : std::nullopt;
    RecordedRun run;
    if (resume) {
        run = *inPlay;
    } else if (choice) {
        run.seed = choice->seed;
        run.daily = choice->daily;
    } else {
        run.seed = static_cast<std::uint64_t>(services().random->range(1, static_cast<int>(kSeedCodeCount)));
    }
    services().random->reseed(run.seed);
    take(run);
    begun_ = true;
    keepInPlay(true);
    if (records && services().prefs)
        services().prefs->setString(storekeys::RunsRecordedBefore, std::to_string(records->finishedRuns()));
}

RecordedRun RunJournal::EndRun(std::string ending, std::string killedBy)
{
    RecordedRun run = Current;
    end(run, std::move(ending), std::move(killedBy));
    if (auto* stats = Player ? Player->get<PlayerStats>() : nullptr) {
        run.floor = stats->FloorCount;
        run.level = stats->Level;
    }
    if (FightManager* fm = fight(); fm && fm->Shop)
        run.coins = readField<int>(fm->Shop->behaviourByType("ShopManager"), "Coins").value_or(0);
    run.easyMode = run.easyMode || easyModeOn(services());
    run.gameSpeed = static_cast<float>(tree().timeScale());
    const bool recorded = run.ending != "abandon" || !runUnplayed(run, run.floor);
    if (Records* records = services().records; records && recorded) keepFinished(*records, run);
    return withinBounds(std::move(run));
}

void RunJournal::update()
{
    FightManager* fm = fight();
    auto* attack = Player ? Player->get<AttackScript>() : nullptr;
    auto* stats = Player ? Player->get<PlayerStats>() : nullptr;
    if (!fm || !attack || !stats) return;
    const bool playedBefore = played(Current);

    // A card played this frame is the selected one, replaced at the end of the frame.
    const std::string& turn = fm->CurrentTurn;
    if (turn == turn::PlayerWorking && lastTurn_ != turn::PlayerWorking) {
        countOne(Current.turns);
        if (Node* card = attack->ActiveCard.get(); card && card->destroyRequested())
            countOne(Current.cardsPlayed[cardName(*card, services().kinds)]);
    }
    lastTurn_ = turn;
    if (lastBoltsShot_ >= 0 && attack->BoltsShot > lastBoltsShot_) {
        int& shots = Current.cardsPlayed["Crossbow"];
        shots = static_cast<int>(std::min<long long>(
            static_cast<long long>(shots) + attack->BoltsShot - lastBoltsShot_, kMostRecordedCount));
    }
    lastBoltsShot_ = attack->BoltsShot;

    // An enemy below 1 health removes itself at the end of this frame: it is counted once now.
    std::erase_if(counted_, [](const NodeRef& r) { return !r; });
    if (Node* row = fm->Enemies.get()) {
        for (std::size_t i = 0; i < row->childCount(); ++i) {
            Node* enemy = row->child(i);
            if (!uncounted(*enemy)) continue;
            counted_.emplace_back(enemy);
            countOne(Current.enemiesKilled[enemy->get<EnemyStats>()->displayName()]);
        }
    }

    const double seconds = tree().deltaTime();
    Current.playSeconds = std::min(Current.playSeconds + seconds, kMostRecordedSeconds);
    unsavedSeconds_ += seconds;
    if (stats->FloorCount >= kTimedFloor && Current.secondsToFloor10 == 0)
        Current.secondsToFloor10 = Current.playSeconds;
    if (easyModeOn(services())) Current.easyMode = true;
    const bool newFloor = stats->FloorCount != lastFloor_;
    lastFloor_ = stats->FloorCount;
    // The first move is kept at once: the title gives up a run it believes unplayed without asking.
    keepInPlay(newFloor || unsavedSeconds_ >= kSecondsBetweenKeeps || played(Current) != playedBefore);
    tellRefusedWrites();
}

void RunJournal::tellRefusedWrites()
{
    const Records* records = services().records;
    const bool refused = records && records->finishedRunRefused();
    // Each said once each time it starts; the stores keep what they hold and write it as soon as
    // the disk takes it.
    if (refused && !refusalTold_)
        startSequence(
            PlayerStats::Action(&tree(), "Your last run is not saved yet: the disk is full or read-only", feed::Red));
    refusalTold_ = refused;
    const bool gameRefused = prefsRefused();
    if (gameRefused && !prefsRefusalTold_)
        startSequence(
            PlayerStats::Action(&tree(), "Your game is not saved yet: the disk is full or read-only", feed::Red));
    prefsRefusalTold_ = gameRefused;
}

bool RunJournal::prefsRefused() const { return services().prefs && services().prefs->writeRefused(); }

bool RunJournal::uncounted(const Node& enemy) const
{
    const auto* e = enemy.get<EnemyStats>();
    if (!e || e->Health >= 1) return false;
    return std::none_of(counted_.begin(), counted_.end(), [&enemy](const NodeRef& r) { return r.get() == &enemy; });
}

double RunJournal::secondsUntilDue()
{
    FightManager* fm = fight();
    const auto* attack = Player ? Player->get<AttackScript>() : nullptr;
    const auto* stats = Player ? Player->get<PlayerStats>() : nullptr;
    if (!fm || !attack || !stats) return kNeverDue;
    if (fm->CurrentTurn != lastTurn_ || attack->BoltsShot != lastBoltsShot_ || stats->FloorCount != lastFloor_)
        return 0;
    if (services().records && services().records->finishedRunRefused() != refusalTold_) return 0;
    if (prefsRefused() != prefsRefusalTold_) return 0;
    if ((stats->FloorCount >= kTimedFloor && Current.secondsToFloor10 == 0) ||
        (easyModeOn(services()) && !Current.easyMode))
        return 0;
    if (const Node* row = fm->Enemies.get())
        for (std::size_t i = 0; i < row->childCount(); ++i)
            if (uncounted(*row->child(i))) return 0;
    // The play time adds up whatever the frames, and the frame at this time keeps it.
    return std::max(0.0, kSecondsBetweenKeeps - unsavedSeconds_);
}

void RunJournal::keepInPlay(bool now)
{
    if (!now) return;
    unsavedSeconds_ = 0;
    if (Records* records = services().records) records->setInPlay(Current);
}

}  // namespace mh
