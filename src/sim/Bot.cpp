/*
 * Drives a bot one frame at a time: act() reads the view, picks the most urgent thing on the
 * screen and tries at most one press for it. Work that takes several presses is either queued as a
 * plan of paths and keys, run one step a frame, or, for a card or a shot, worked out afresh from
 * the current view until nothing is left to press. Derived bots supply the choices, and the code
 * here turns them into presses.
 */
#include "sim/Bot.h"

#include "content/CardKind.h"
#include "state/AttackScript.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "sim/BotInput.h"
#include "sim/CarefulBot.h"
#include "sim/NewcomerBot.h"
#include "state/TurnStates.h"

#include <algorithm>

namespace mh::sim {

namespace {

const std::string kEnemyKeys = "QWER";

std::string doorKey(std::size_t door) { return std::to_string(door + 1); }

}  // namespace

bool Bot::needsTarget(const GameView::Card& card) { return card.kind && card.kind->target == CardTarget::Enemy; }

// A cost equal to the will power left is still affordable. A card aimed at enemies needs nothing
// more, while one played on the player needs room for at least one of its effects: a shield card
// at Shield 4 of 4 is refused unless it also heals and health is below full.
bool Bot::playable(const GameView& view, const GameView::Card& card)
{
    const PlayerStats& p = view.stats();
    if (!card.kind || card.cost > p.Willpower) return false;
    if (card.kind->target != CardTarget::Self) return true;
    return (card.kind->has(CardEffect::Shield) && p.Shield < p.MaxShield) ||
           (card.kind->has(CardEffect::Heal) && p.Health < p.MaxHealth) ||
           (card.kind->has(CardEffect::Will) && p.Willpower < p.MaxWillpower);
}

const GameView::Enemy* Bot::weakest(const std::vector<GameView::Enemy>& row)
{
    // On a tie the first enemy in the row wins. The pointer refers into the caller's vector and
    // lasts no longer than it does.
    auto it =
        std::min_element(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.health < b.health; });
    return it == row.end() ? nullptr : &*it;
}

void Bot::queue(std::vector<Step> steps)
{
    for (auto& s : steps) plan_.push_back(std::move(s));
}

void Bot::useItem(const GameView& view, const std::string& itemSlot)
{
    std::string panel = view.inventoryPanel()->path();
    // Order matters, since a step can be pressed only once the one before it has brought up its
    // page. The opening button must exist now because its path is taken here; the other nodes are
    // looked up when their step runs.
    queue({{findPath(view.player(), "HUD/OpenInventory")->path(), "I"},
           {panel + "/Main/ItemInventoryCard", ""},
           {panel + "/ItemInventory/" + itemSlot, ""},
           {panel + "/ItemInventory/Exit", "Escape"},
           {panel + "/Main/Exit", "Escape"}});
}

void Bot::spendStatPoint(const GameView& view, const std::string& row, int times)
{
    std::string panel = view.inventoryPanel()->path();
    std::vector<Step> steps = {{findPath(view.player(), "HUD/OpenInventory")->path(), "I"},
                               {panel + "/Main/StatsCard", ""}};
    // With times = 2 the plan has six steps: open, stats page, two upgrades and two exits.
    for (int i = 0; i < times; ++i) steps.push_back({panel + "/Stats/Upgrade/" + row + "/Level", ""});
    steps.push_back({panel + "/Stats/Exit", "Escape"});
    steps.push_back({panel + "/Main/Exit", "Escape"});
    queue(std::move(steps));
}

bool Bot::runPlan(const GameView& view, BotInput& input)
{
    if (plan_.empty()) return false;
    Step step = std::move(plan_.front());
    plan_.pop_front();
    // The rest of a plan relies on the refused step, so it goes too. The frame still counts as
    // used, and act() closes whatever panel was left open on later frames.
    if (!input.press(view.node(step.path), step.key)) plan_.clear();  // the screen is not what the plan expected
    return true;
}

void Bot::act(const GameView& view, BotInput& input)
{
    const std::string& turn = view.turn();
    // Counted before the early returns below, so a turn that begins behind an advert is not
    // missed. lastTurn_ starts empty, which makes the first player turn number 1.
    if (turn == turn::Player && lastTurn_ != turn::Player) ++turnNumber_;
    lastTurn_ = turn;

    // Comes before the plan, which keeps its place until the advert is gone.
    if (view.advertShown()) {
        input.press(view.node("Advertisement/Close"), "Escape");
        return;
    }
    if (easyPending_) {
        // Cleared as the steps are queued, so they are queued once; the first of them is pressed
        // in this same frame by runPlan() below.
        easyPending_ = false;
        std::string settings = view.settingsPanel()->path();
        queue({{view.player()->child("OpenSettings")->path(), "Escape"},
               {settings + "/Options/EasyMode", ""},
               {settings + "/Options/Close", "Escape"}});
    }
    if (runPlan(view, input)) return;

    // A panel left open by a plan cut short: close it from the top.
    if (view.settingsShown()) {
        input.press(view.node(view.settingsPanel()->path() + "/Options/Close"), "Escape");
        return;
    }
    if (view.inventoryShown()) {
        // Inner pages come before "/Main/Exit", and one exit is pressed a frame, so leaving a page
        // and then the panel takes two frames.
        for (const char* page :
             {"/ItemInventory/Exit", "/Stats/Exit", "/Crossbows/Exit", "/CardInventory/Exit", "/Main/Exit"}) {
            Node* exit = view.node(view.inventoryPanel()->path() + page);
            if (exit && exit->activeInHierarchy()) {
                input.press(exit, "Escape");
                return;
            }
        }
        return;
    }
    if (view.shopShown()) {
        // A purchase that does nothing leaves the screen unchanged; a visit is cut off before it loops.
        Node* good = shopPresses_ < 40 ? nextPurchase(view) : nullptr;
        if (good) {
            ++shopPresses_;
            input.press(good);
        } else {
            // Reset on leaving, so the next visit gets its own 40 presses.
            shopPresses_ = 0;
            input.press(view.node(view.shopPanel()->path() + "/MiniInventory/Leave"), "Escape");
        }
        return;
    }
    if (turn == turn::ChoosingMap) {
        auto doors = view.doors();
        // Empty also while a shown door has not started yet; the bot then waits for a later frame.
        if (doors.empty()) return;
        // A choice past the end becomes the last door: 5 out of 3 doors gives index 2, key "3".
        std::size_t pick = std::min(chooseDoor(view, doors), doors.size() - 1);
        input.press(doors[pick].node, doorKey(pick));
        return;
    }
    if (turn == turn::Player && !view.fight().Spawning) playTurn(view, input);
}

// Makes one step of a move per call. A targeted card takes two: the first call presses the card,
// the next finds it active and presses the enemy, and once that enemy is the attack's target there
// is nothing left to press. chooseMove() runs again each time, so it has to keep to its choice
// while a card is active.
bool Bot::playTurn(const GameView& view, BotInput& input)
{
    auto row = view.enemies();
    Node* willBar = findPath(view.player(), "HUD/Willpower/Card");
    // The last enemy fell during the enemies' turns: the map opens once this turn is spent.
    if (row.empty()) return input.press(willBar, "Space");
    // prepareTurn() has just queued a plan, so its first step goes out in this frame.
    if (prepareTurn(view)) return runPlan(view, input);

    auto hand = view.hand();
    Move move = chooseMove(view, hand, row);
    const AttackScript& attack = view.attack();
    switch (move.kind) {
    case Move::Kind::Wait: return input.press(willBar, "Space");
    case Move::Kind::Crossbow: {
        Node* crossbow = findPath(view.player(), "HUD/Crossbow");
        if (attack.ActiveCard.get() != crossbow) return input.press(crossbow, "C");
        break;
    }
    case Move::Kind::Card:
        if (attack.ActiveCard.get() != move.card->node) return input.pressByOneOf(move.card->node, "12345");
        if (!needsTarget(*move.card)) return false;  // it resolves on its own
        break;
    }
    if (!move.target || attack.Target.get() == move.target->node) return false;
    return input.pressByOneOf(move.target->node, kEnemyKeys);
}

std::unique_ptr<Bot> makeBot(std::string_view name)
{
    // These names are kept apart from the list in botNames(), so a new bot has to be added to
    // both.
    if (name == "newcomer") return std::make_unique<NewcomerBot>();
    if (name == "careful") return std::make_unique<CarefulBot>();
    return nullptr;
}

const std::vector<std::string>& botNames()
{
    static const std::vector<std::string> names = {"newcomer", "careful"};
    return names;
}

}  // namespace mh::sim
