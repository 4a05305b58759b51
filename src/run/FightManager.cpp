#include "state/FightManager.h"

#include "content/KindLibrary.h"
#include "state/EnemyCardFace.h"
#include "enemies/EnemyMoves.h"
#include "platform/AdService.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "run/CrossbowAward.h"
#include "run/DeathScreen.h"
#include "run/RunJournal.h"
#include "run/SeedCode.h"
#include "scene/BehaviourRegistry.h"
#include "scene/FieldAccess.h"
#include "scene/SceneFile.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "state/AttackScript.h"
#include "state/EnemyStats.h"
#include "state/PlayerStats.h"
#include "state/Resistance.h"
#include "state/SaveScript.h"
#include "state/StoreBounds.h"
#include "state/StoreKeys.h"
#include "state/TurnStates.h"
#include "state/UseActionCard.h"

#include <array>
#include <cmath>
#include <iostream>
#include <utility>

namespace mh {

MH_REGISTER_BEHAVIOUR(FightManager)

// Horizontal place of card i in a row of n; in a row of three the first to act stands in the middle.
std::pair<float, float> enemyRowSpan(int n, int i)
{
    static const std::array<std::array<std::pair<float, float>, 4>, 4> spans = {{
        {{{0.35f, 0.65f}}},
        {{{0.17f, 0.47f}, {0.53f, 0.83f}}},
        {{{0.36f, 0.64f}, {0.04f, 0.32f}, {0.68f, 0.96f}}},
        {{{0.025f, 0.225f}, {0.275f, 0.475f}, {0.525f, 0.725f}, {0.775f, 0.975f}}},
    }};
    return spans[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(i)];
}

void FightManager::fields(FieldVisitor& v)
{
    v("Music", Music);
    v("Map", Map);
    v("HUD", HUD);
    v("Enemies", Enemies);
    v("Shop", Shop);
    v("PStats", PStats);
    v("HighscoreText", HighscoreText);
    v("DeathPanel", DeathPanel);
    v("Journal", Journal);
    v("CurrentTurn", CurrentTurn);
    v("FloorDifficulty", FloorDifficulty);
    v("TurnInPlay", TurnInPlay);
    v("Spawning", Spawning);
}

AttackScript* FightManager::attack() const { return node()->get<AttackScript>(); }
RunJournal* FightManager::journal() const { return Journal ? Journal->get<RunJournal>() : nullptr; }

// Falls back to the PlayerStats on this very node when the reference is not set; the result can
// still be null.
PlayerStats* FightManager::stats() const { return PStats ? PStats.get() : node()->get<PlayerStats>(); }

void FightManager::start()
{
    if (AdService* ads = services().ads) ads->initialize(services().adGameId, false);
    Preferences& prefs = *services().prefs;
    Records* records = services().records;
    const std::optional<Records::SeedChoice> choice = records ? records->nextSeed() : std::nullopt;
    const bool replacing = choice && choice->replacesSavedRun;
    if (!prefs.hasKey(storekeys::SaveData)) {
        prefs.setFloat(storekeys::EasyModeFactor, 1.0f);
        if (RunJournal* j = journal()) j->BeginRun();
        redrawHand();
    } else if (replacing) {
        // The seed chosen on the title, in place of the saved run: the abandon the player agreed to
        // is recorded here, where the game is sure to go on with the new run.
        if (choice->abandonsSavedRun) recordSavedRunAbandoned(prefs, *records, static_cast<float>(tree().timeScale()));
        StartOver();
    } else {
        SaveScript::ResumeRun(*this);
        // Killed after this run's end was recorded and before the next run was saved: the run is
        // over, and the next one starts once everything has its restored state.
        if (RunJournal* j = journal(); j && j->SavedRunRecorded()) startNextRunDue_ = true;
    }
}

void FightManager::redrawHand()
{
    // Slots from the last to the first: a replaced slot keeps its index until the frame ends.
    Node* hand = HUD ? HUD->child("ActionCards") : nullptr;
    auto* attackScript = attack();
    if (!hand || !attackScript) return;
    // The slots are collected before any is replaced, because NewCard() may alter the child list
    // being walked. Slots already marked for destruction are left out.
    std::vector<NodeRef> slots;
    for (std::size_t i = 0; i < hand->childCount(); ++i)
        if (!hand->child(i)->destroyRequested()) slots.push_back(hand->child(i));
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) attackScript->NewCard("None", it->get());
}

void FightManager::refillShots()
{
    auto* attackScript = attack();
    auto* player = stats();
    if (!attackScript || !player) return;
    const CrossbowKind* bow = services().kinds ? services().kinds->crossbow(player->Crossbow) : nullptr;
    attackScript->BoltsShoot = bow ? bow->shots : 1;
}

bool FightManager::shopOpen() const { return Shop && Shop->activeSelf(); }

// While a floor is being dealt its row is empty only because the enemies are not placed yet;
// a wait tapped meanwhile must not open the map over the new floor.
bool FightManager::opensMap(std::size_t enemies) const
{
    return enemies == 0 && !Spawning && CurrentTurn != turn::Player && CurrentTurn != turn::PlayerWorking &&
           CurrentTurn != turn::ChoosingMap && CurrentTurn != turn::None;
}

// The strength of this floor's blows and the bolt count: figures the rest of the fight reads.
void FightManager::refreshFigures(Refresh& r)
{
    r.set(Strength,
          storebounds::readFloat(*services().prefs, storekeys::EasyModeFactor, storebounds::Factor) * FloorDifficulty);
    const AttackScript* attackScript = attack();
    if (Node* ammo = HUD ? findPath(HUD.get(), "Crossbow/Ammo") : nullptr; ammo && ammo->text())
        r.setJoined(ammo->text()->text, attackScript->Bolts, "/", attackScript->MaxBolts, " Bolts");
}

// Whether update() would change the turn, start one of its sequences or end the run.
bool FightManager::turnMovesOn() const
{
    const std::size_t enemies = Enemies ? Enemies->childCount() : 0;
    return CurrentTurn == turn::None || (CurrentTurn == turn::PlayerDone && enemies >= 1) || stats()->Health < 1 ||
           (turn::isEnemy(CurrentTurn) && !TurnInPlay) || opensMap(enemies);
}

double FightManager::secondsUntilDue()
{
    if (!stats() || !attack()) return kNeverDue;
    if (turnMovesOn() || startNextRunDue_) return 0;
    Refresh r = Refresh::checking();
    refreshFigures(r);
    layOutNotifications(r);
    return r.secondsUntilDue();
}

void FightManager::update()
{
    auto* player = stats();
    auto* attackScript = attack();
    if (!player || !attackScript) return;
    if (std::exchange(startNextRunDue_, false)) StartOver(true);
    Node* row = Enemies.get();
    auto enemyCount = [row] { return row ? row->childCount() : std::size_t{0}; };

    Refresh r = Refresh::writing();
    refreshFigures(r);

    if (CurrentTurn == turn::None) {
        refillShots();
        CurrentTurn = turn::Player;
        if (!Spawning) {
            Spawning = true;
            startSequence(SpawnEnemies());
        }
    }

    if (CurrentTurn == turn::PlayerDone && enemyCount() >= 1) {
        CurrentTurn = turn::CheckingDamage;
        startSequence(CheckPlayerDamage());
    }

    layOutNotifications(r);

    if (player->Health < 1) resetAfterDeath();

    for (std::size_t k = 1; k <= 4; ++k) {
        if (enemyCount() >= k && CurrentTurn == turn::Enemy[k - 1] && !TurnInPlay) {
            TurnInPlay = true;
            startSequence(AIActivate(row->child(k - 1)));
        }
    }

    if (turn::isEnemy(CurrentTurn) && !TurnInPlay) {
        CurrentTurn = turn::Player;
        refillShots();
    }

    if (opensMap(enemyCount())) openMap();
}

void FightManager::layOutNotifications(Refresh& r)
{
    Node* notifications = node()->child("Notifications");
    for (std::size_t i = 0; notifications && i < notifications->childCount(); ++i) {
        // Notices stack upward by index: number 2 spans 0.75 to 0.80. When an earlier one goes,
        // the rest move down a place.
        float step = 0.05f * static_cast<float>(i);
        r.setAnchors(notifications->child(i)->rect, {0.01f, 0.65f + step}, {0.31f, 0.70f + step});
    }
}

void FightManager::resetAfterDeath()
{
    auto* player = stats();
    RunJournal* runJournal = journal();
    const bool abandoned = LastBlow == "abandoned";
    const RecordedRun ended = !runJournal ? RecordedRun{}
                              : abandoned ? runJournal->EndRun("abandon", "")
                                          : runJournal->EndRun("death", LastBlow);
    if (auto* screen = DeathPanel ? DeathPanel->get<DeathScreen>() : nullptr) {
        screen->Seed = ended.seed == kUnknownSeed ? std::string() : seedCode(ended.seed);
        screen->Show(player->FloorCount, LastBlow, player->Level);
    }
    LastBlow.clear();
    StartOver();
    if (!ShownAd) {
        startSequence(ShowAdWhenReady("OnDeathAdvertisement"));
        ShownAd = true;
    }
}

void FightManager::StartOver(bool afterKill)
{
    auto* player = stats();
    auto* attackScript = attack();
    RunJournal* runJournal = journal();
    // The reset's values are not a new install's: a run after a death starts its count at 0, so its
    // first floor is floor 1 and its boss and shops come one floor sooner.
    player->FloorCount = 0;
    player->Health = 10;
    player->MaxHealth = 10;
    player->Willpower = 0;
    player->MaxWillpower = 20;
    player->Experience = 0;
    player->Level = 1;
    player->Shield = 2;
    player->MaxShield = 2;
    player->Poisoned = 0;
    player->OnFire = 0;

    attackScript->Target = {};
    attackScript->ActiveCard = {};
    attackScript->Bolts = 10;
    attackScript->MaxBolts = 10;
    attackScript->BoltsShoot = 1;

    // The stats page, the shop and the items belong to their panels; reach them by their fields.
    Behaviour* inventory = player->Inventory ? player->Inventory->behaviourByType("InventoryManager") : nullptr;
    Node* itemPage = readField<NodeRef>(inventory, "ItemInventory").value_or(NodeRef{}).get();
    if (Node* statsPage = itemPage && itemPage->parent() ? itemPage->parent()->child("Stats") : nullptr)
        writeField(statsPage->behaviourByType("StatsManagerScript"), "SP", 0);
    if (Shop) writeField(Shop->behaviourByType("ShopManager"), "Coins", 10);
    for (std::size_t i = 1; itemPage && i < itemPage->childCount(); ++i) {
        Node* item = itemPage->child(i)->child("Item");
        Behaviour* script = item ? item->behaviourByType("BasicItemScript") : nullptr;
        if (auto most = readField<float>(script, "MaxAmount")) writeField(script, "Amount", *most);
    }

    // The new run draws from its own seed from its first card on.
    if (runJournal) runJournal->BeginRun(afterKill);
    CurrentTurn = turn::Player;
    if (!Spawning) {
        Spawning = true;
        redrawHand();
        startSequence(SpawnEnemies());
    }
    // The old run's row goes now rather than when the deal clears it, so the save below, the new
    // run's, holds none of its enemies for a launch to meet again.
    if (Node* row = Enemies.get())
        for (std::size_t i = row->childCount(); i-- > 0;) tree().destroy(row->child(i));
    SaveScript::SaveGame(&tree());
}

void FightManager::openMap()
{
    services().prefs->setString(storekeys::enemy(0), storekeys::NoEnemy);
    CurrentTurn = turn::ChoosingMap;
    int floors = stats()->FloorCount;
    int doors = std::fmod(static_cast<float>(floors + 2), 20.0f) == 0.0f ? 1 : 0;
    if (!Map) return;
    // The doors are dealt by the map's own sequence, which only runs on a shown panel.
    Map->setActive(true);
    if (Behaviour* doorsOf = Map->behaviourByType("MapManagerScript")) doorsOf->invoke("SpawnDoors", doors);
}

void FightManager::StartAI(NodeRef AI) { startSequence(AIActivate(std::move(AI))); }

void FightManager::Save()
{
    Preferences& prefs = *services().prefs;
    if (prefs.getInt(storekeys::Highscore) < stats()->FloorCount)
        prefs.setInt(storekeys::Highscore, stats()->FloorCount);
}

void FightManager::Load()
{
    if (Text* label = HighscoreText.get())
        label->text = "Highscore: " + std::to_string(services().prefs->getInt(storekeys::Highscore));
}

Sequence FightManager::ShowAdWhenReady(std::string Advert)
{
    // Without an advert service the sequence ends at once. Otherwise it asks every quarter second,
    // for as long as the advert takes to become ready.
    AdService* ads = services().ads;
    if (!ads) co_return;
    while (!ads->isReady(Advert)) co_await seconds(0.25);
    ads->show(Advert);
    ShownAd = false;
}

Sequence FightManager::SpawnEnemies()
{
    Preferences& prefs = *services().prefs;
    Random& random = *services().random;
    PlayerStats* player = stats();
    SceneTree* scene = &tree();

    player->FloorCount += 1;
    prefs.setInt(storekeys::CrossbowCounter,
                 storebounds::readInt(prefs, storekeys::CrossbowCounter, storebounds::Number) + 1);
    if (prefs.getInt(storekeys::CrossbowCounter) >= 25) awardCrossbow(*this);
    Save();
    co_await seconds(0.1);

    Load();
    if (Node* row = Enemies.get())
        for (std::size_t i = row->childCount(); i-- > 0;) scene->destroy(row->child(i));
    co_await seconds(0.9);

    player->Willpower += 10;
    player->OnFire = 0;
    player->Poisoned = 0;
    if (player->Willpower > player->MaxWillpower) player->Willpower = player->MaxWillpower;
    SaveScript::SaveGame(scene);

    if (player->FloorCount % 10 == 0 && player->FloorCount != 0) {
        startSequence(
            PlayerStats::Action(scene, "You find yourself in a well lit area with a shopkeeper!", feed::White));
        co_await seconds(2);
        if (Shop) Shop->setActive(true);
        SaveScript::SaveGame(scene);
    }
    // Awaited by name: GCC 12 destroys some temporaries of a co_await expression twice, which
    // would release the captured reference once too often.
    if (shopOpen()) {
        ConditionWait shopShown = waitWhile([shop = Shop] { return shop && shop->activeSelf(); });
        co_await shopShown;
    }

    const bool bossFloor = player->FloorCount != 0 && (player->FloorCount + 1) % 20 == 0;
    const KindLibrary& kinds = *services().kinds;
    auto place = [this](const EnemyKind* kind, Vec2 min, Vec2 max) {
        if (!Enemies || !kind) return;
        try {
            Node* card = services().templates->instantiate(kind->look, Enemies.get());
            dressEnemyCard(*card, *kind);  // a kind may borrow another kind's look
            card->rect.setAnchors(min, max);
        } catch (const SceneError& e) {
            // A floor with one enemy fewer is better than a run that can never go on.
            std::cerr << "murkhollow: " << e.what() << "; the floor is dealt without it\n";
        }
    };
    if (bossFloor) {
        startSequence(PlayerStats::Action(scene, "Something is coming..!", feed::Red));
        co_await seconds(1);
        CurrentTurn = turn::Player;
        place(kinds.boss(), {0.35f, 0.4f}, {0.65f, 0.7f});
    } else {
        startSequence(PlayerStats::Action(scene, "Spawning new dungeon...", feed::White));
        co_await seconds(1);
        CurrentTurn = turn::Player;
        int n = random.range(1, 4);
        if (player->FloorCount > 39) n = random.range(2, 5);
        for (int i = 0; i < n; ++i) {
            auto [x0, x1] = enemyRowSpan(n, i);
            place(kinds.spawnedBy(random.range(1, kinds.spawnDraws() + 1)), {x0, 0.4f}, {x1, 0.6f});
        }
    }
    SaveScript::SaveGame(scene);
    TurnInPlay = false;
    Spawning = false;
    ShownAd = false;
}

Sequence FightManager::CheckPlayerDamage()
{
    PlayerStats* player = stats();
    SceneTree* scene = &tree();
    Random& random = *services().random;

    if (Node* hand = HUD ? HUD->child("ActionCards") : nullptr) {
        for (std::size_t i = 0; i < hand->childCount(); ++i) {
            auto* card = hand->child(i)->get<UseActionCard>();
            if (!card) continue;
            card->TurnsHeld += 1;
            if (card->TurnsHeld > 6) card->SuperCharge();
        }
    }

    if (player->Poisoned > 0) {
        LastBlow = "poison";
        int damage = player->Poisoned / wholeResistanceDivisor(player->PoisonResistance, "the player");
        player->Health -= damage;
        startSequence(PlayerStats::Action(
            scene,
            player->Health <= 0 ? "You withered away!" : "You've been weakened by " + std::to_string(damage) + " HP!",
            feed::Magenta));
        player->Poisoned -= 1;
        if (player->Poisoned >= 4) player->Poisoned = 2;
        co_await seconds(1.5);
    }

    if (player->OnFire > 0) {
        if (random.range(0, player->FireResistance) <= 100) {
            if (player->Shield <= 0) {
                LastBlow = "fire";
                bool last = player->Health < 2;
                player->Health -= 1;
                startSequence(PlayerStats::Action(scene, last ? "You burnt to a crisp!" : "You burnt for 1 damage!",
                                                  feed::Magenta));
                startSequence(PlayerStats::DamagePlayer(scene));
            } else {
                player->Shield -= 1;
                startSequence(PlayerStats::Action(scene, "Your armor burnt for 1 damage!", feed::Orange));
            }
            player->OnFire -= 1;
            if (player->OnFire >= 6) player->OnFire = 4;
        }
        co_await seconds(1.5);
    }

    // A tick that killed the player has reset the run meanwhile; that run's turn is not ours to pass on.
    if (CurrentTurn == turn::CheckingDamage) CurrentTurn = turn::Enemy[0];
    SaveScript::SaveGame(scene);
    co_await nextFrame();
}

Sequence FightManager::AIActivate(NodeRef AI)
{
    SceneTree* scene = &tree();
    Random& random = *services().random;
    auto foe = [&AI] { return AI ? AI->get<EnemyStats>() : nullptr; };

    if (foe() && foe()->HasTurn) {
        LastBlow = foe()->displayName();
        Sequence move = playMove(this, AI);  // by name, like the shop wait in SpawnEnemies
        co_await move;
        co_await seconds(1.5);
    }

    // The move or a tick may have killed the card, which is then gone a frame later: its
    // remaining ticks are skipped, and the turn still saves and hands on.
    if (foe()) {
        foe()->HasTurn = true;
        if (foe()->OnFire > 0) {
            EnemyStats* burning = foe();
            if (random.range(0, burning->FireResistance) <= 100) {
                burning->Health -= 1;
                std::string name = burning->displayName();
                startSequence(PlayerStats::Action(
                    scene, burning->Health < 1 ? name + " burnt to a crisp!" : name + " burns for 1 damage!",
                    feed::Magenta));
                burning->OnFire -= 1;
                if (burning->OnFire >= 6) burning->OnFire = 4;
            }
            co_await seconds(1.5);
        }
    }
    if (EnemyStats* poisoned = foe(); poisoned && poisoned->Poisoned > 0) {
        poisoned->Health -= poisoned->Poisoned;
        std::string name = poisoned->displayName();
        startSequence(PlayerStats::Action(scene,
                                          poisoned->Health < 1
                                              ? name + " withered away!"
                                              : name + " is weakened by " + std::to_string(poisoned->Poisoned) + " HP!",
                                          feed::Magenta));
        poisoned->Poisoned -= 1;
        if (poisoned->Poisoned >= 6) poisoned->Poisoned = 4;
        co_await seconds(1.5);
    }

    SaveScript::SaveGame(scene);

    for (std::size_t k = 0; k < turn::Enemy.size(); ++k) {
        if (CurrentTurn == turn::Enemy[k] && TurnInPlay) {
            CurrentTurn = k + 1 < turn::Enemy.size() ? turn::Enemy[k + 1] : turn::Player;
            TurnInPlay = false;
            break;
        }
    }
    co_await nextFrame();
}

}  // namespace mh
