#include "sim/InvariantChecker.h"

#include "app/GameSession.h"
#include "scene/Node.h"
#include "sim/GameView.h"
#include "state/AttackScript.h"
#include "state/BasicItemScript.h"
#include "state/EnemyStats.h"
#include "state/PlayerStats.h"
#include "state/SaveScript.h"
#include "state/StoreKeys.h"
#include "state/TurnStates.h"
#include "state/UseActionCard.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <sstream>
#include <vector>

namespace mh::sim {

namespace {

// Names the type as well as the value, since an int 1 and a float 1 compare as different but would
// print alike.
std::string describe(const PrefValue& v)
{
    std::ostringstream out;
    if (const auto* i = std::get_if<std::int32_t>(&v)) out << *i << " (int)";
    else if (const auto* f = std::get_if<float>(&v)) out << *f << " (float)";
    else out << '"' << std::get<std::string>(v) << "\" (string)";
    return out.str();
}

// Only a broken maximum pays for building its message.
template <typename Describe>
std::optional<std::string> negative(int value, Describe what)
{
    if (value >= 0) return std::nullopt;
    return what() + " is " + std::to_string(value);
}

// The keys SaveGame writes: everything but the highscore, the crossbow counter and states, and the
// settings, which other moments write and a restore leaves as they are.
bool isSavedRunKey(std::string_view key)
{
    static const std::array<std::string_view, 3> others = {storekeys::Highscore, storekeys::CrossbowCounter,
                                                           storekeys::EasyModeFactor};
    return std::find(others.begin(), others.end(), key) == others.end() &&
           std::find(storekeys::CrossbowKeys.begin(), storekeys::CrossbowKeys.end(), key) ==
               storekeys::CrossbowKeys.end();
}

// Both absent, or both there with the same value.
bool sameEntry(const PrefValue* a, const PrefValue* b) { return a && b ? *a == *b : a == b; }

// Gives null for an absent key, which lets sameEntry tell "absent" from "empty". The pointer goes
// into the map and lasts until that entry is changed or removed.
const PrefValue* valueIn(const StoreValues& values, std::string_view key)
{
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Whether the store still holds the run that `checked` holds, given the keys changed since the two
// last agreed: each of those the run is saved under must read as it does in `checked`.
bool holdsSavedRun(const Preferences& store, const Preferences& checked, const std::vector<std::string>& changedKeys)
{
    // If only BETA_Highscore changed, it is skipped and the answer is true; a changed Health must
    // match the checked copy.
    return std::all_of(changedKeys.begin(), changedKeys.end(), [&](const std::string& key) {
        return !isSavedRunKey(key) || sameEntry(store.find(key), checked.find(key));
    });
}

// What restoring `saved` and saving it again changed, if anything.
std::optional<std::string> differenceAfterRestore(const StoreValues& saved, const StoreValues& again)
{
    // Two passes are needed: this one finds keys that were lost or changed, the second finds keys
    // that only the new save has. The first difference in key order is the one reported.
    for (const auto& [key, value] : saved) {
        auto it = again.find(key);
        if (it == again.end()) return "restoring the saved run lost the key " + key;
        if (it->second != value)
            return "restoring the saved run and saving it again changed " + key + " from " + describe(value) + " to " +
                   describe(it->second);
    }
    for (const auto& [key, value] : again)
        if (!saved.count(key))
            return "restoring the saved run and saving it again added " + key + " = " + describe(value);
    return std::nullopt;
}

// Whether `store`, which held `saved` before the keys it lists changed, holds it still.
bool stillHolds(const MemoryPreferences& store, const StoreValues& saved)
{
    // Keys that are not listed were not written and so still match; a key written again with its
    // old value passes too.
    const auto& keys = store.changedKeys();
    return std::all_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return sameEntry(store.find(key), valueIn(saved, key)); });
}

}  // namespace

std::optional<std::string> checkRunState(const GameView& view)
{
    const std::string& turn = view.turn();
    if (std::find(turn::All.begin(), turn::All.end(), turn) == turn::All.end())
        return "the turn state is \"" + turn + "\", which is none of the turn states";

    std::size_t enemies = view.enemyRow()->childCount();
    if (enemies > 4) return "the enemy row holds " + std::to_string(enemies) + " cards";

    Node* hand = view.handSlots();
    if (hand->childCount() != 5) return "the hand holds " + std::to_string(hand->childCount()) + " cards";
    for (std::size_t i = 0; i < hand->childCount(); ++i)
        if (!hand->child(i)->get<UseActionCard>()) return "hand slot " + std::to_string(i) + " holds no action card";

    const PlayerStats& p = view.stats();
    if (auto found = negative(p.MaxHealth, [] { return std::string("the player's MaxHealth"); })) return found;
    if (auto found = negative(p.MaxShield, [] { return std::string("the player's MaxShield"); })) return found;
    if (auto found = negative(p.MaxWillpower, [] { return std::string("the player's MaxWillpower"); })) return found;
    if (auto found = negative(view.attack().MaxBolts, [] { return std::string("the crossbow's MaxBolts"); }))
        return found;
    Node* items = view.itemPage();
    for (std::size_t i = 0; i < items->childCount(); ++i) {
        Node* item = items->child(i)->child("Item");
        auto* counter = item ? item->get<BasicItemScript>() : nullptr;
        if (!counter) continue;
        if (auto found = negative(static_cast<int>(counter->MaxAmount),
                                  [&] { return "the MaxAmount of the item " + items->child(i)->path(); }))
            return found;
    }
    for (std::size_t i = 0; i < enemies; ++i)
        if (auto* e = view.enemyRow()->child(i)->get<EnemyStats>())
            if (auto found = negative(e->MaxHealth, [e] { return "the MaxHealth of " + e->displayName(); }))
                return found;
    return std::nullopt;
}

// The empty test comes first because front() and back() need at least one character. The tests run
// from the most specific fault to the general one about the ending, so the message names the
// likeliest cause.
std::optional<std::string> checkFeedLine(std::string_view line)
{
    auto bad = [&](const char* why) { return "the feed line \"" + std::string(line) + "\" " + why; };
    if (line.empty()) return bad("is empty");
    if (line.front() == ' ' || line.back() == ' ') return bad("starts or ends with a space");
    if (line.find("  ") != std::string_view::npos) return bad("has a doubled space where a piece is missing");
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20) return bad("holds a control character");
    if (line.find(" !") != std::string_view::npos || line.find(" ,") != std::string_view::npos)
        return bad("has a space before its punctuation where a piece is missing");
    // A number that came out of a division by zero.
    std::size_t start = 0;
    // Takes the line word by word and compares whole words, so "banana" is not mistaken for "nan".
    // For "-inf!" the "!" is stripped, then the "-", and "inf" is caught.
    while (start < line.size()) {
        // With no space left, find gives npos and min turns it into the line's length; start then
        // passes the end and the loop stops.
        std::size_t end = std::min(line.find(' ', start), line.size());
        std::string_view word = line.substr(start, end - start);
        while (!word.empty() && (word.back() == '!' || word.back() == '.' || word.back() == ',')) word.remove_suffix(1);
        if (!word.empty() && word.front() == '-') word.remove_prefix(1);
        if (word == "nan" || word == "inf") return bad("shows a number that is not one");
        start = end + 1;
    }
    char last = line.back();
    if (last != '!' && last != '.' && last != '?') return bad("does not end as a sentence");
    return std::nullopt;
}

RestoreProbe::RestoreProbe(const Node& scene, std::shared_ptr<TemplateLibrary> templates,
                           std::shared_ptr<const KindLibrary> kinds)
    : scene_(scene)
{
    SessionConfig config;
    auto store = std::make_unique<MemoryPreferences>();
    store->listChanges();
    store_ = store.get();
    config.prefs = std::move(store);
    config.templates = std::move(templates);
    config.kinds = std::move(kinds);
    config.ads = false;
    session_ = std::make_unique<GameSession>(std::move(config));
}

// Defined here because the header only declares GameSession, and unique_ptr needs the full type to
// destroy it.
RestoreProbe::~RestoreProbe() = default;

void RestoreProbe::take(const StoreValues& saved, const std::vector<std::string>* moved)
{
    // Without a trusted earlier copy the listed keys are not enough, so the whole save is copied.
    if (!moved || !holdsLastSave_) {
        store_->replaceAll(saved);
        return;
    }
    // A listed key that `saved` no longer has is deleted, so the store ends up equal to `saved` in
    // removals as well.
    for (const std::string& key : *moved) {
        if (const PrefValue* value = valueIn(saved, key)) store_->set(key, *value);
        else store_->deleteKey(key);
    }
}

std::optional<std::string> RestoreProbe::check(const StoreValues& saved, const std::vector<std::string>* moved)
{
    take(saved, moved);
    store_->forgetChanges();
    holdsLastSave_ = false;
    auto health = saved.find(storekeys::Health);
    // A save that holds a dead player restores into the death reset, which the live run does too.
    if (health != saved.end() && std::holds_alternative<std::int32_t>(health->second) &&
        std::get<std::int32_t>(health->second) < 1) {
        holdsLastSave_ = true;
        return std::nullopt;
    }

    session_->start(scene_, "Game");
    session_->frame(SceneTree::kFixedStep);
    SaveScript::SaveGame(&session_->tree());
    // Only what the restored game wrote can differ; the message walks the whole save.
    std::optional<std::string> found;
    if (!stillHolds(*store_, saved)) found = differenceAfterRestore(saved, store_->values());
    holdsLastSave_ = !found;
    // Dropped while its memory is still warm; the next check starts from a fresh copy anyway.
    session_->tree().setRoot(nullptr);
    return found;
}

std::optional<std::string> checkSaveRestores(const StoreValues& saved, const Node& scene,
                                             std::shared_ptr<TemplateLibrary> templates,
                                             std::shared_ptr<const KindLibrary> kinds)
{
    return RestoreProbe(scene, std::move(templates), std::move(kinds)).check(saved);
}

InvariantChecker::InvariantChecker(const GameView& view, const Node* scene, std::shared_ptr<TemplateLibrary> templates,
                                   std::shared_ptr<const KindLibrary> kinds)
    : view_(view)
{
    if (scene) restores_ = std::make_unique<RestoreProbe>(*scene, std::move(templates), std::move(kinds));
}

InvariantChecker::~InvariantChecker() = default;

void InvariantChecker::feedLine(const std::string& line)
{
    // Keeps the first fault; afterFrame hands it out on its next call.
    if (!violation_) violation_ = checkFeedLine(line);
}

std::optional<std::string> InvariantChecker::afterFrame(MemoryPreferences& store)
{
    if (violation_) return violation_;
    violation_ = checkRunState(view_);
    if (violation_ || !restores_) return violation_;
    if (!listening_) {
        store.listChanges();
        listening_ = true;
    }
    if (store.flushCount == lastFlush_) return violation_;
    lastFlush_ = store.flushCount;
    if (!store.hasKey(storekeys::SaveData)) return violation_;
    // The probe's own store holds the save it was given last, so no copy of it is kept here; the
    // keys changed since that check are all that can tell the two apart.
    if (restores_->holdsLastSave() && holdsSavedRun(store, restores_->lastSaved(), store.changedKeys()))
        return violation_;
    const auto began = timed_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    violation_ = restores_->check(store.values(), &store.changedKeys());
    if (timed_) checkSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ++savesChecked_;
    store.forgetChanges();
    return violation_;
}

}  // namespace mh::sim
