#include "state/PlayerStats.h"

#include "draw/Palette.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "scene/TextJoin.h"
#include "state/AttackScript.h"
#include "state/FightManager.h"
#include "state/TurnStates.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace mh {

MH_REGISTER_BEHAVIOUR(PlayerStats)

namespace {

// Throws instead of returning null, so the callers below use the result unchecked.
Node* playerNode(SceneTree* tree)
{
    Node* player = tree ? tree->findWithTag("Player") : nullptr;
    if (!player) throw std::runtime_error("no node tagged \"Player\" in the scene");
    return player;
}

// Filled pips in their own steel, dark slots for pips the player could fill, hidden ones beyond the maximum.
Color pipColor(int i, int shield, int maxShield)
{
    if (i >= maxShield) return palette::withAlpha(palette::Ash, 0);
    if (i < shield) return palette::Plain;
    return palette::Ash;
}

}  // namespace

void PlayerStats::fields(FieldVisitor& v)
{
    v("Health", Health);
    v("MaxHealth", MaxHealth);
    v("Shield", Shield);
    v("MaxShield", MaxShield);
    v("Willpower", Willpower);
    v("MaxWillpower", MaxWillpower);
    v("FloorCount", FloorCount);
    v("Experience", Experience);
    v("Level", Level);
    v("Crossbow", Crossbow);
    v("HealthText", HealthText);
    v("WillText", WillText);
    v("Settings", Settings);
    v("Inventory", Inventory);
    v("FireResistance", FireResistance);
    v("WaterResistance", WaterResistance);
    v("PoisonResistance", PoisonResistance);
    v("WindResistance", WindResistance);
    v("Poisoned", Poisoned);
    v("OnFire", OnFire);
    v("Dodging", Dodging);
    v("Counter", Counter);
}

void PlayerStats::methods(MethodVisitor& v)
{
    v.method("OpenSettings", [this](const Value&) { OpenSettings(); });
    v.method("OpenInventory", [this](const Value&) { OpenInventory(); });
}

void PlayerStats::start()
{
    NodeRef self = node();
    // The button sits on the parent of the will text, not on the text. A HUD that lacks one of
    // these three nodes simply goes without that button.
    if (Node* willBar = WillText.node ? WillText.node->parent() : nullptr; willBar && willBar->button())
        willBar->button()->onClick.addListener(self, [this] { startSequence(WaitTurn()); });
    if (Node* settings = node()->child("OpenSettings"); settings && settings->button())
        settings->button()->onClick.addListener(self, [this] { OpenSettings(); });
    if (Node* inventory = findPath(node(), "HUD/OpenInventory"); inventory && inventory->button())
        inventory->button()->onClick.addListener(self, [this] { OpenInventory(); });
}

void PlayerStats::OpenSettings()
{
    if (Settings) Settings->setActive(true);
}

void PlayerStats::OpenInventory()
{
    if (Inventory) Inventory->setActive(true);
}

void PlayerStats::refresh(Refresh& r)
{
    Text* health = HealthText.get();
    Node* healthBar = HealthText.node ? HealthText.node->parent() : nullptr;
    if (health) {
        r.setJoined(health->text, Health, "/", MaxHealth, "          HP");
        if (OnFire > 0 || Poisoned > 0) r.set(health->color, palette::Blight);
        else if (Shield >= 1) r.set(health->color, palette::Steel);
        else r.set(health->color, palette::Alarm);
    }
    if (healthBar) {
        if (Node* fill = healthBar->child("Filled"); fill && fill->image())
            r.set(fill->image()->fillAmount, static_cast<float>(Health) / static_cast<float>(MaxHealth));
        if (Node* fire = healthBar->child("Fire"); fire && fire->image())
            r.set(fire->image()->color, palette::withAlpha(palette::Plain, static_cast<float>(OnFire) / 5.0f));
        if (Node* poison = healthBar->child("Poison"); poison && poison->image())
            r.set(poison->image()->color, palette::withAlpha(palette::Plain, static_cast<float>(Poisoned) / 3.0f));
        // The magenta figure is not the only sign: a flame and a drop stand in the bar too.
        if (Node* burning = healthBar->child("BurnIcon")) r.setActive(*burning, OnFire > 0);
        if (Node* poisoned = healthBar->child("PoisonIcon")) r.setActive(*poisoned, Poisoned > 0);
        if (Node* pips = healthBar->child("ShieldPoints")) {
            for (int i = 0; i < 6; ++i) {
                Node* pip = pips->child(static_cast<std::size_t>(i));
                if (pip && pip->image()) r.set(pip->image()->color, pipColor(i, Shield, MaxShield));
            }
            // The pips alone are hard to count at a glance: the figure stands beside them.
            if (Node* figure = pips->child("ShieldText"); figure && figure->text())
                r.setJoined(figure->text()->text, Shield, "/", MaxShield);
        }
    }
    if (Text* will = WillText.get()) {
        r.setJoined(will->text, Willpower, "/", MaxWillpower, "          Will");
        Node* willBar = WillText.node->parent();
        if (Node* fill = willBar ? willBar->child("Filled") : nullptr; fill && fill->image())
            r.set(fill->image()->fillAmount, static_cast<float>(Willpower) / static_cast<float>(MaxWillpower));
    }
    if (Node* floors = node()->child("FloorCount"); floors && floors->text())
        r.setJoined(floors->text()->text, "Floors Cleared : ", FloorCount);
}

Sequence PlayerStats::WaitTurn()
{
    auto* fight = node()->get<FightManager>();
    if (!fight || fight->CurrentTurn != turn::Player) {
        if (fight) ++fight->BusyTaps;
        co_await seconds(0);
        co_return;
    }
    int recovered = services().random->range(2, 6);
    auto* attack = node()->get<AttackScript>();
    if (attack) {
        attack->ActiveCard = {};
        attack->Target = {};
    }
    Willpower = Willpower > kMostWaitedWillpower - recovered ? std::max(Willpower, kMostWaitedWillpower)
                                                             : Willpower + recovered;
    startSequence(
        Action(&tree(), "You've waited and regained " + std::to_string(recovered) + " will power!", feed::WaitBlue));
    fight->CurrentTurn = turn::PlayerWorking;
    std::string swapped = attack ? attack->SwapStuckCard() : std::string();
    if (swapped.empty()) {
        co_await seconds(1.5);
    } else {
        // Half-way through the wait, so this line has risen clear of the wait's own.
        co_await seconds(0.75);
        startSequence(Action(&tree(), "Nothing could be played: your " + swapped + " is swapped for a new card!",
                             feed::WaitBlue));
        co_await seconds(0.75);
    }
    fight->CurrentTurn = turn::PlayerDone;
    co_await seconds(0);
}

namespace {

constexpr float kLineGap = 0.004f;     // between two feed lines, in the player's anchors
constexpr float kLineRise = 0.00625f;  // a feed line's step up each hundredth of a second, in bands

// The band the feed stands in, between the enemies and the HUD, in the player's anchors. It keeps
// its place over the HUD, so where it stands in anchors depends on the screen's height.
struct Band {
    float bottom, top;
    float span() const { return top - bottom; }
    float at(float fraction) const { return bottom + fraction * span(); }
};

Band feedBand(const Node& player)
{
    const Node* band = player.child("FeedBand");
    const float height = boxOf(player).size.y;
    if (!band || !(height > 0)) return {0, 1};
    const RectLayout& r = band->rect;
    return {r.anchorMin.y + r.offsetMin.y / height, r.anchorMax.y + r.offsetMax.y / height};
}

// Where a new line's top goes: its template's place, or one row below the lowest line still
// shown, since lines started close together would be drawn over each other.
float nextLineTop(const Node& player, float placeTop)
{
    float top = placeTop;
    for (std::size_t i = 0; i < player.childCount(); ++i) {
        const Node* other = player.child(i);
        if (other->name() != "ActionText" || other->destroyRequested()) continue;
        top = std::min(top, other->rect.anchorMin.y - kLineGap);
    }
    return top;
}

}  // namespace

Sequence PlayerStats::Action(SceneTree* tree, std::string Message, Color TextColor)
{
    if (const auto& log = tree->services().feedLog) log(Message);
    const Node* pattern = tree->services().templates->find("ActionText");
    if (!pattern) throw std::runtime_error("no ActionText template for the feed");
    // The template's heights are fractions of the band: where a turn's first line shows.
    const RectLayout place = pattern->rect;
    Band band = feedBand(*playerNode(tree));
    const float height = (place.anchorMax.y - place.anchorMin.y) * band.span();
    // Lines that come together (a Whirlwind killing a row) wait their turn for room in the band
    // rather than run down over the HP and Will figures; they rise together as older ones go.
    float top = nextLineTop(*playerNode(tree), band.at(place.anchorMax.y));
    while (top - height < band.bottom - 1e-4f) {
        co_await nextFrame();
        band = feedBand(*playerNode(tree));
        top = nextLineTop(*playerNode(tree), band.at(place.anchorMax.y));
    }
    NodeRef line = tree->services().templates->instantiate("ActionText", playerNode(tree));
    line->rect.offsetMin = line->rect.offsetMax = {0, 0};
    line->rect.anchorMax.y = top;
    line->rect.anchorMin.y = top - height;
    if (Text* text = line->text()) {
        text->text = std::move(Message);
        text->color = TextColor;
        text->fade.fadeTo(0, {.now = tree->time(), .seconds = 2.0});
    }
    // It rises a third of the band over half a second.
    const float rise = kLineRise * band.span();
    for (int i = 0; i < 50; ++i) {
        if (!line) co_return;
        line->rect.anchorMin.y += rise;
        line->rect.anchorMax.y += rise;
        line->rect.offsetMin = line->rect.offsetMax = {0, 0};
        co_await seconds(0.01);
    }
    if (line) tree->destroy(line.get());
}

Sequence PlayerStats::Loot(SceneTree* tree, std::string Message, std::string Item)
{
    Node* notifications = playerNode(tree)->child("Notifications");
    if (!notifications) throw std::runtime_error("the player node has no \"Notifications\" child");
    Node* notice = tree->services().templates->instantiate("GainedText", notifications);
    notice->rect.offsetMin = notice->rect.offsetMax = {0, 0};
    double now = tree->time();
    if (Image* box = notice->image()) box->fade.fadeTo(0, {.now = now, .seconds = 2.0});
    if (Node* text = notice->child("Text"); text && text->text()) {
        text->text()->text = std::move(Message);
        text->text()->fade.fadeTo(0, {.now = now, .seconds = 2.0});
    }
    Node* picture = notice->child("Picture");
    if (Node* shown = picture ? picture->child(Item) : nullptr) {
        shown->rect.scale = {1, 1, 1};
        if (shown->image()) shown->image()->fade.fadeTo(0, {.now = now, .seconds = 2.0});
        if (shown->text()) shown->text()->fade.fadeTo(0, {.now = now, .seconds = 2.0});
    } else {
        throw std::runtime_error("the loot notice has no picture for \"" + Item + "\"");
    }
    tree->destroy(notice, 2.0);
    co_await nextFrame();
}

Sequence PlayerStats::LevelUp(SceneTree* tree)
{
    Node* banner = tree->services().templates->instantiate("LevelUpText", playerNode(tree));
    banner->rect.offsetMin = banner->rect.offsetMax = {0, 0};
    double now = tree->time();
    // A flash, not a notice: the inventory button's mark is what waits to be read.
    constexpr double kShown = 1.0;
    if (Image* image = banner->image()) image->fade.fadeTo(0, {.now = now, .seconds = kShown});
    if (Node* text = banner->child("Text"); text && text->text())
        text->text()->fade.fadeTo(0, {.now = now, .seconds = kShown});
    tree->destroy(banner, kShown);
    co_await nextFrame();
}

Sequence PlayerStats::DamagePlayer(SceneTree* tree)
{
    NodeRef cover = playerNode(tree)->child("Cover");
    if (!cover || !cover->image()) throw std::runtime_error("the player node has no \"Cover\" image");
    cover->image()->color = palette::withAlpha(palette::Health, 0.25f);
    for (int i = 0; i < 50; ++i) {
        if (!cover) co_return;
        cover->image()->color.a -= 0.005f;
        co_await seconds(0.01);
    }
}

}  // namespace mh
