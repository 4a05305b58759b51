#include "app/KeyMap.h"

#include "frontend/SoundSettings.h"
#include "platform/AudioOutput.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "run/DetailsPanel.h"
#include "scene/Behaviour.h"
#include "scene/FieldAccess.h"
#include "scene/PointerHit.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"
#include "state/StoreKeys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace mh {

namespace {

bool shown(const Node* n)
{
    for (; n; n = n->parent())
        if (!n->activeSelf()) return false;
    return true;
}

// Active nodes in drawing order: a parent before its children, earlier siblings first.
void collect(Node& node, std::vector<Node*>& out)
{
    if (!node.activeSelf()) return;
    out.push_back(&node);
    for (std::size_t i = 0; i < node.childCount(); ++i) collect(*node.child(i), out);
}

std::vector<Node*> drawOrder(Node& root)
{
    std::vector<Node*> nodes;
    collect(root, nodes);
    return nodes;
}

}  // namespace

// A key presses what a finger could: the target's own centre must reach it, or a sibling drawn
// over it (cards fanned over each other), never a panel or overlay laid on top, and never a node
// moved off the screen (the locked crossbows are laid out there, one on top of the other).
bool pressableByKey(Node& root, Node* target)
{
    if (!target || !shown(target)) return false;
    const Vec2 centre = boxOf(*target).centre();
    if (!screenBoxOf(root).contains(centre)) return false;
    PointerHit hit = hitTest(root, centre);
    return hit.pressable == target || (hit.pressable && hit.pressable->parent() == target->parent());
}

// A control joins a row when its centre lies within the row's first control's height.
std::vector<Node*> controlsInReadingOrder(Node& root, Node& within)
{
    struct Placed {
        Node* node;
        Vec2 centre;
        float halfHeight;
    };
    std::vector<Placed> placed;
    for (Node* n : drawOrder(within)) {
        if ((!n->button() && !n->toggle()) || !pressableByKey(root, n)) continue;
        NodeBox box = boxOf(*n);
        Vec2 bottom = box.corner(0.5f, 0), top = box.corner(0.5f, 1);
        placed.push_back({n, box.centre(), std::abs(top.y - bottom.y) / 2});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.centre.y > b.centre.y; });
    std::vector<Node*> ordered;
    for (std::size_t rowStart = 0; rowStart < placed.size();) {
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < placed.size() &&
               placed[rowStart].centre.y - placed[rowEnd].centre.y < placed[rowStart].halfHeight)
            ++rowEnd;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         placed.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
        for (std::size_t i = rowStart; i < rowEnd; ++i) ordered.push_back(placed[i].node);
        rowStart = rowEnd;
    }
    return ordered;
}

namespace {

Node* firstShown(Node& root, const std::function<bool(Node&)>& match)
{
    for (Node* n : drawOrder(root))
        if (match(*n)) return n;
    return nullptr;
}

// "HUD/ActionCards" under whichever active node holds it: the player in a fight, the tutorial's own node.
Node* shownPath(Node& root, std::string_view first, std::string_view rest)
{
    Node* holder = firstShown(root, [&](Node& n) { return n.name() == first && findPath(&n, rest); });
    return holder ? findPath(holder, rest) : nullptr;
}

// The cards of the hand as the player sees them, left to right: in the fanned hand the drawing
// order follows the tilt, not the slots.
// The index-th of a row's shown children counted from the left as drawn: the order they were made
// in is not the order on the screen (a row of three deals its first card into the middle).
Node* fromLeft(Node* row, std::size_t index)
{
    if (!row) return nullptr;
    std::vector<std::pair<float, Node*>> placed;
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        Node* c = row->child(i);
        if (c->activeSelf() && !c->destroyRequested()) placed.emplace_back(boxOf(*c).centre().x, c);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return index < placed.size() ? placed[index].second : nullptr;
}

Node* cardFromLeft(Node& root, std::size_t index) { return fromLeft(shownPath(root, "HUD", "ActionCards"), index); }

Node* enemyFromLeft(Node& root, std::size_t index)
{
    return fromLeft(firstShown(root, [](Node& n) { return n.name() == "Enemies"; }), index);
}

Node* behaviourField(Node& root, std::string_view behaviour, std::string_view field)
{
    Node* holder = firstShown(root, [&](Node& n) { return n.behaviourByType(behaviour) != nullptr; });
    if (!holder) return nullptr;
    auto ref = readField<NodeRef>(holder->behaviourByType(behaviour), field);
    return ref ? ref->get() : nullptr;
}

Node* advertClose(Node& root) { return findPath(&root, "Advertisement/Close"); }

// The death screen is one button over the whole game.
Node* deathScreen(Node& root)
{
    return firstShown(root, [](Node& n) { return n.behaviourByType("DeathScreen") != nullptr; });
}

// The doors of an open map, in the order they were laid out.
Node* door(Node& root, std::size_t index)
{
    Node* map = firstShown(root, [](Node& n) { return n.behaviourByType("MapManagerScript") != nullptr; });
    if (!map) return nullptr;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < map->childCount(); ++i) {
        Node* c = map->child(i);
        if (!c->button() || !c->activeSelf()) continue;
        if (seen++ == index) return c;
    }
    return nullptr;
}

// The close button of whatever is drawn on top: an inventory page's "Exit", the shop's "Leave",
// the settings' "Close".
Node* topmostClose(Node& root)
{
    auto nodes = drawOrder(root);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Node* n = *it;
        if (!n->button()) continue;
        if (n->name() != "Exit" && n->name() != "Close" && n->name() != "Leave") continue;
        if (pressableByKey(root, n)) return n;
    }
    return nullptr;
}

// The panel drawn on top of the others, if one is open: the shop, the inventory, the settings or
// the records, or the title's question before a run is abandoned.
Node* topmostPanel(Node& root)
{
    auto nodes = drawOrder(root);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Node* n = *it;
        if (n->behaviourByType("ShopManager") || n->behaviourByType("InventoryManager") ||
            n->behaviourByType("SettingsManager") || n->behaviourByType("RecordsScreen") ||
            n->behaviourByType("AbandonQuestion"))
            return n;
    }
    return nullptr;
}

// Buttons that have a key of their own: the ways out (Esc) and the shop's way into the inventory (I).
bool hasOwnKey(const Node& n)
{
    return n.name() == "Exit" || n.name() == "Close" || n.name() == "Leave" || n.name() == "Open";
}

// The open panel's buttons and switches in reading order, but for those with a key of their own.
std::vector<Node*> panelButtons(Node& root)
{
    Node* panel = topmostPanel(root);
    if (!panel) return {};
    std::vector<Node*> buttons = controlsInReadingOrder(root, *panel);
    std::erase_if(buttons, [](const Node* n) { return hasOwnKey(*n); });
    return buttons;
}

Node* panelButton(Node& root, std::size_t index)
{
    auto buttons = panelButtons(root);
    return index < buttons.size() ? buttons[index] : nullptr;
}

// What D tells about: the targeted enemy, else the selected card, else the first enemy of the row.
Node* detailsSubject(Node& root)
{
    Node* holder = firstShown(root, [](Node& n) { return n.behaviourByType("AttackScript") != nullptr; });
    Behaviour* attack = holder ? holder->behaviourByType("AttackScript") : nullptr;
    for (const char* field : {"Target", "ActiveCard"}) {
        Node* picked = readField<NodeRef>(attack, field).value_or(NodeRef{}).get();
        if (picked && picked->name() != "Crossbow") return picked;
    }
    return enemyFromLeft(root, 0);
}

using Candidates = std::vector<std::function<Node*(Node&)>>;

Candidates candidatesFor(const std::string& key)
{
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        // 1 to 9, then 0 for the tenth, as on the keyboard's row.
        std::size_t index = key[0] == '0' ? 9 : static_cast<std::size_t>(key[0] - '1');
        return {[key](Node& r) { return shownPath(r, "SeedPanel", "Keys/Key" + key); },
                [index](Node& r) { return door(r, index); }, [index](Node& r) { return panelButton(r, index); },
                [index](Node& r) { return cardFromLeft(r, index); }};
    }
    static const std::string enemyKeys = "QWER";
    if (key.size() == 1 && enemyKeys.find(key[0]) != std::string::npos) {
        std::size_t index = enemyKeys.find(key[0]);
        return {[index](Node& r) { return enemyFromLeft(r, index); }};
    }
    if (key == "C") return {[](Node& r) { return shownPath(r, "HUD", "Crossbow"); }};
    if (key == "I")
        return {[](Node& r) { return shownPath(r, "HUD", "OpenInventory"); },
                [](Node& r) { return findPath(behaviourField(r, "ShopManager", "MiniInventory"), "Open"); }};
    if (key == "Space")
        return {[](Node& r) { return shownPath(r, "HUD", "Willpower/Card"); },
                [](Node& r) {
                    Node* label = behaviourField(r, "Tutorial", "Willpower");
                    return label ? label->parent() : nullptr;
                }};
    if (key == "Escape")
        return {advertClose, topmostClose,
                [](Node& r) { return firstShown(r, [](Node& n) { return n.name() == "OpenSettings"; }); }};
    if (key == "Return")
        return {advertClose, deathScreen, [](Node& r) { return shownPath(r, "SeedPanel", "Keys/Start"); },
                [](Node& r) { return behaviourField(r, "Tutorial", "Screen"); },
                [](Node& r) { return behaviourField(r, "ManageTitleScreen", "EndlessMode"); }};
    if (key == "T") return {[](Node& r) { return behaviourField(r, "ManageTitleScreen", "StoryMode"); }};
    // The records' pages turn as they lie: newer to the left, older to the right.
    if (key == "Left") return {[](Node& r) { return shownPath(r, "Records", "Previous"); }};
    if (key == "Right") return {[](Node& r) { return shownPath(r, "Records", "Next"); }};
    return {};
}

}  // namespace

std::string canonicalKey(std::string_view name)
{
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "space") return "Space";
    if (lower == "escape" || lower == "esc") return "Escape";
    if (lower == "return" || lower == "enter") return "Return";
    if (lower == "left" || lower == "arrowleft") return "Left";
    if (lower == "right" || lower == "arrowright") return "Right";
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') return lower;
    static const std::string letters = "qwercimtd";
    if (lower.size() == 1 && letters.find(lower[0]) != std::string::npos)
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0]))));
    return {};
}

KeyAction resolveKey(Node& root, std::string_view name)
{
    std::string key = canonicalKey(name);
    if (key == "M") return {KeyAction::Kind::ToggleMute, nullptr};
    if (key == "D") {
        Node* subject = detailsSubject(root);
        return pressableByKey(root, subject) ? KeyAction{KeyAction::Kind::Details, subject} : KeyAction{};
    }
    for (const auto& candidate : candidatesFor(key)) {
        Node* target = candidate(root);
        if (pressableByKey(root, target)) return {KeyAction::Kind::Press, target};
    }
    return {};
}

KeyAction applyKey(SceneTree& tree, std::string_view key)
{
    if (!tree.root()) return {};
    KeyAction action = resolveKey(*tree.root(), key);
    switch (action.kind) {
    case KeyAction::Kind::Press: tree.click(action.target); break;
    case KeyAction::Kind::ToggleMute:
        if (AudioOutput* audio = tree.services().audio) {
            audio->setMuted(!audio->muted());
            if (Preferences* prefs = tree.services().prefs)
                prefs->setInt(storekeys::SoundMuted, audio->muted() ? 1 : 0);
        }
        break;
    case KeyAction::Kind::Details: showDetails(*tree.root(), action.target); break;
    case KeyAction::Kind::None: break;
    }
    return action;
}

const std::vector<KeyBinding>& keyBindings()
{
    static const std::vector<KeyBinding> bindings = {
        {"1-5", "play the card in that place, counted from the left"},
        {"1-6", "on the map: take that door"},
        {"1-9, 0",
         "in the shop, the inventory, the settings or the records: that button, in reading order (0 the tenth)"},
        {"Left Right", "records: newer and older runs"},
        {"0-9", "title, seed entry: type the seed code's digits (Enter starts the run)"},
        {"Q W E R", "target the enemies counted from the left"},
        {"C", "ready the crossbow"},
        {"Space", "wait and regain will power"},
        {"I", "open the inventory (in the shop too)"},
        {"Esc", "close the advert or the open panel (leave the shop), else open the settings"},
        {"Enter", "title: endless mode; tutorial: next message; close the advert or the death screen"},
        {"T", "title: the tutorial"},
        {"M", "mute or unmute the sound"},
        {"D", "the details of the targeted enemy or the selected card (else the first enemy)"},
        {"Up Down Left Right, Tab", "window: move the focus ring between the screen's controls (Shift+Tab goes back)"},
        {"Enter", "window: press the control in the focus ring, while it shows"},
        {"F11", "full screen (window only)"},
    };
    return bindings;
}

}  // namespace mh
