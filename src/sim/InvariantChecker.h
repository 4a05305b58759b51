#pragma once

#include "platform/Preferences.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

class GameSession;
class KindLibrary;
class Node;
class SceneTree;
class TemplateLibrary;

namespace sim {

class GameView;

using StoreValues = std::map<std::string, PrefValue, std::less<>>;

// The rules a run must keep on every frame. Each check names what it found, so the first broken
// rule can be reported with the frame it broke on.
std::optional<std::string> checkRunState(const GameView& view);
// A feed line is whole: text, no stray or doubled spaces (a piece that came out empty), and it ends
// as a sentence does.
std::optional<std::string> checkFeedLine(std::string_view line);

// A saved run read back into a fresh game scene, then saved again, must give the same keys. The
// scene is built from `scene`, a loaded game scene kept as a pattern; `templates` serves the cards
// and `kinds` their records (none: the default assets' records).
// The probe keeps one session for all its restores, so each check pays only for a fresh scene.
class RestoreProbe {
public:
    RestoreProbe(const Node& scene, std::shared_ptr<TemplateLibrary> templates,
                 std::shared_ptr<const KindLibrary> kinds = nullptr);
    ~RestoreProbe();
    // `moved`, when given, lists the keys in which `saved` may differ from the save checked last; it
    // is heeded only where the probe holds that save.
    std::optional<std::string> check(const StoreValues& saved, const std::vector<std::string>* moved = nullptr);
    // The save it was given last, key for key, once that check found nothing: the restored game
    // saved it again unchanged, or it held a dead player and was not restored.
    const Preferences& lastSaved() const { return *store_; }
    // Whether lastSaved() is a save checked whole: false before the first check and after a fault.
    bool holdsLastSave() const { return holdsLastSave_; }

private:
    void take(const StoreValues& saved, const std::vector<std::string>* moved);

    const Node& scene_;
    MemoryPreferences* store_ = nullptr;
    std::unique_ptr<GameSession> session_;
    bool holdsLastSave_ = false;  // the store is the save checked last, key for key
};

std::optional<std::string> checkSaveRestores(const StoreValues& saved, const Node& scene,
                                             std::shared_ptr<TemplateLibrary> templates,
                                             std::shared_ptr<const KindLibrary> kinds = nullptr);

// Runs the checks as a run goes: the state after every frame, each feed line as it starts, and the
// save round trip whenever the store holds a saved run it has not checked yet (the highscore or the
// crossbow counter changing alone is no new save).
class InvariantChecker {
public:
    InvariantChecker(const GameView& view, const Node* scene, std::shared_ptr<TemplateLibrary> templates,
                     std::shared_ptr<const KindLibrary> kinds = nullptr);
    ~InvariantChecker();

    void feedLine(const std::string& line);
    // After each frame; the first violation stays reported.
    // Lists the store's changes from the first call on: they tell a new save from the one checked last.
    std::optional<std::string> afterFrame(MemoryPreferences& store);

    // From now on, the save round trips are timed on a steady clock.
    void timeChecks() { timed_ = true; }
    // How many saves were read back, and the seconds that took while timed.
    std::uint64_t savesChecked() const { return savesChecked_; }
    double checkSeconds() const { return checkSeconds_; }

private:
    const GameView& view_;
    std::unique_ptr<RestoreProbe> restores_;  // none: the save round trip is not checked
    std::optional<std::string> violation_;
    int lastFlush_ = -1;
    bool listening_ = false;
    bool timed_ = false;
    std::uint64_t savesChecked_ = 0;
    double checkSeconds_ = 0;
};

}  // namespace sim
}  // namespace mh
