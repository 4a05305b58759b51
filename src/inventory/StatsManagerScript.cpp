/*
 * Drives the stats page: taps spend stat points on the upgrade rows, and each refresh redraws
 * experience, level, points, resistances and pips. The table kRows holds the rules of a row, and a
 * row's name ties it to its scene node. Upgrade() changes the stat and saves, while fillRow()
 * works the pips out from the stat's present value, so no count of upgrades is kept.
 */
#include "state/StatsManagerScript.h"

#include "draw/Palette.h"
#include "scene/BehaviourRegistry.h"
#include "state/AttackScript.h"
#include "state/PlayerStats.h"
#include "state/SaveScript.h"

#include <string>

namespace mh {

MH_REGISTER_BEHAVIOUR(StatsManagerScript)

namespace {
// One upgrade row: the stat it raises, the step, the value it may still be raised from, and the
// base the death reset puts it back to (so the filled pips count the upgrades bought).
struct UpgradeRow {
    const char* name;
    const char* caption;
    int step;
    int base;
    // Equal to step in each row, so one upgrade fills one pip.
    int perPip;
    int& (*stat)(PlayerStats&, AttackScript&);
    bool (*allowed)(int value);
};

// The allowed test sees the value before the step is added: willpower climbs 20, 23 and so on to
// 47, which still passes, and stops at 50. Health takes ten upgrades and the quiver five.
const UpgradeRow kRows[] = {
    {"MaxHealth", "Max Health : ", 1, 10, 1, [](PlayerStats& p, AttackScript&) -> int& { return p.MaxHealth; },
     [](int v) { return v < 20; }},
    // The shield may be raised while it is at most 5, so it tops out at 6.
    {"MaxShield", "Max Shield : ", 1, 2, 1, [](PlayerStats& p, AttackScript&) -> int& { return p.MaxShield; },
     [](int v) { return v <= 5; }},
    {"MaxWillpower", "Max Willpower : ", 3, 20, 3, [](PlayerStats& p, AttackScript&) -> int& { return p.MaxWillpower; },
     [](int v) { return v < 50; }},
    {"QuiverSize", "Quiver Size : ", 2, 10, 2, [](PlayerStats&, AttackScript& a) -> int& { return a.MaxBolts; },
     [](int v) { return v < 20; }},
};

const UpgradeRow* rowNamed(const std::string& name)
{
    for (const UpgradeRow& row : kRows)
        if (name == row.name) return &row;
    return nullptr;
}

// Weaker than a fresh player in Alarm, stronger in Gain; the figure says by how much.
Color resistanceColour(int percent)
{
    if (percent < 100) return palette::Alarm;
    return percent > 100 ? palette::Gain : palette::Bone;
}
}  // namespace

void StatsManagerScript::fields(FieldVisitor& v)
{
    v("PStats", PStats);
    v("Attack", Attack);
    v("SP", SP);
}

void StatsManagerScript::start()
{
    Node* upgrades = node()->child("Upgrade");
    for (const UpgradeRow& row : kRows) {
        Node* r = upgrades ? upgrades->child(row.name) : nullptr;
        Node* level = r ? r->child("Level") : nullptr;
        if (!level || !level->button()) continue;
        level->button()->onClick.addListener(node(), [this, levelRef = NodeRef(level)] {
            if (Node* l = levelRef.get()) Upgrade(l);
        });
    }
}

void StatsManagerScript::Upgrade(Node* Upgrade)
{
    // The node passed in is the row's "Level" button; its parent carries the row name.
    const UpgradeRow* row = Upgrade->parent() ? rowNamed(Upgrade->parent()->name()) : nullptr;
    if (!row || SP <= 0) return;
    // A reference into the stats object, so the addition below changes the stat itself. Both
    // PStats and Attack must be set, even though a row uses only one of them.
    int& stat = row->stat(*PStats.get(), *Attack.get());
    if (!row->allowed(stat)) return;
    SP -= 1;
    stat += row->step;
    // Called after both changes, so the point spent and the stat gained are in place together.
    SaveScript::SaveGame(&tree());
}

void StatsManagerScript::ParseFilling(Node* Upgrade)
{
    Refresh r = Refresh::writing();
    fillRow(r, Upgrade);
}

void StatsManagerScript::fillRow(Refresh& r, Node* Upgrade)
{
    Node* rowNode = Upgrade->parent();
    const UpgradeRow* row = rowNode ? rowNamed(rowNode->name()) : nullptr;
    for (std::size_t i = 0; i < Upgrade->childCount(); ++i) {
        int filled = 0;
        if (row) {
            int value = row->stat(*PStats.get(), *Attack.get());
            // Willpower 26 gives (26 - 20) / 3 = 2 filled pips.
            filled = (value - row->base) / row->perPip;
            if (Node* text = rowNode->child("Text"); text && text->text())
                r.set(text->text()->text, row->caption + std::to_string(value));
        }
        Node* fill = Upgrade->child(i)->child("Fill");
        if (!fill || !fill->image()) continue;
        auto position = static_cast<int>(i) + 1;
        // Pips within reach of the unspent points get Gain and those beyond Ash; the next line
        // turns the bought ones Gold. With 2 filled and SP 1, pips 1 and 2 are Gold, pip 3 is Gain
        // and the rest are Ash.
        Color colour = position > filled + SP ? palette::Ash : palette::Gain;
        if (position <= filled) colour = palette::Gold;
        r.set(fill->image()->color, colour);
    }
}

void StatsManagerScript::refresh(Refresh& r)
{
    PlayerStats& p = *PStats.get();
    // The bar is full at Level * 20 + 30 experience: 50 at level 1, 70 at level 2. The float
    // divisor keeps the fraction, so 25 at level 1 scales the fill to 0.5.
    if (Node* bar = node()->child("ExperienceBar"))
        if (Node* fill = bar->child("Fill"))
            r.set(fill->rect.scale, Vec3{p.Experience / static_cast<float>(p.Level * 20 + 30), 1, 1});
    if (Node* level = node()->child("Level"); level && level->text())
        r.setJoined(level->text()->text, "Level : ", p.Level);
    Node* upgrades = node()->child("Upgrade");
    if (Node* points = upgrades ? upgrades->child("StatPoints") : nullptr; points && points->text())
        r.setJoined(points->text()->text, "Stat Points : ", SP);

    struct Resistance {
        const char* node;
        int value;
    };
    const Resistance resistances[] = {
        {"WR", p.WindResistance}, {"FR", p.FireResistance}, {"WaR", p.WaterResistance}, {"PR", p.PoisonResistance}};
    Node* panel = node()->child("Resistances");
    for (const Resistance& resistance : resistances) {
        Node* entry = panel ? panel->child(resistance.node) : nullptr;
        Node* percent = entry ? entry->child("Percent") : nullptr;
        if (!percent || !percent->text()) continue;
        r.setJoined(percent->text()->text, resistance.value, "%");
        r.set(percent->text()->color, resistanceColour(resistance.value));
    }

    for (const UpgradeRow& row : kRows)
        if (Node* rowNode = upgrades ? upgrades->child(row.name) : nullptr)
            if (Node* level = rowNode->child("Level")) fillRow(r, level);
}

}  // namespace mh
