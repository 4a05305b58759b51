#pragma once

#include "app/AssetFolder.h"
#include "platform/AdService.h"
#include "platform/AudioOutput.h"
#include "platform/LinkOpener.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Records.h"
#include "platform/SceneLoading.h"
#include "platform/Services.h"
#include "scene/FileSceneLoading.h"
#include "scene/HouseAdService.h"
#include "scene/SceneTree.h"
#include "content/KindLibrary.h"
#include "scene/Templates.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace mh {

// Everything one running game needs, wired together: the services, the tree and the frame step
// with its end-of-frame flush. The client, the headless runner, the simulator and the tests all
// run the game through this, so they run exactly the same code.
struct SessionConfig {
    std::filesystem::path assets = defaultAssetFolder();
    std::unique_ptr<Preferences> prefs;  // default: an in-memory store
    std::unique_ptr<Records> records;    // default: in memory
    std::unique_ptr<Random> random;      // default: seeded from `seed`
    std::uint64_t seed = 1;
    std::unique_ptr<AudioOutput> audio;   // default: RecordingAudio
    std::unique_ptr<LinkOpener> links;    // default: RecordingLinkOpener
    std::optional<std::string> adGameId;  // --ad-game-id
    bool ads = true;                      // --no-ads turns the house adverts off
    double adReadyDelay = 3.0;
    std::optional<int> speed;                 // --speed: fixed, whatever the settings say
    bool speedFromSetting = false;            // the window's own play follows the settings' speed
    bool touchScreen = false;                 // the page: texts say "Tap", never a key
    // Templates already read by another session (the simulator shares one among its runs).
    std::shared_ptr<TemplateLibrary> templates;
    // Kind records already read (default: read from assets/kinds/, which throws SceneError on a bad one).
    std::shared_ptr<const KindLibrary> kinds;
};

class GameSession {
public:
    explicit GameSession(SessionConfig config);
    ~GameSession();

    // Loads a scene by name and makes it the tree's root. Throws SceneError.
    void start(const std::string& sceneName);
    // Makes a fresh copy of an already loaded scene the root, under the name it was loaded by.
    void start(const Node& pattern, const std::string& sceneName);
    // One frame of `seconds`, then the store is flushed if the frame changed it (in the background
    // where the store can: the frame does not wait for the disk).
    void frame(double seconds);
    // onQuit() of every behaviour, then a last flush.
    void quit();

    SceneTree& tree() { return *tree_; }
    Services& services() { return services_; }
    Preferences& prefs() { return *prefs_; }
    Records& records() { return *records_; }
    Random& random() { return *random_; }
    AudioOutput& audio() { return *audio_; }
    LinkOpener& links() { return *links_; }
    HouseAdService& ads() { return *ads_; }
    TemplateLibrary& templates() { return *templates_; }
    const std::shared_ptr<const KindLibrary>& kinds() const { return kinds_; }
    FileSceneLoading& scenes() { return *scenes_; }
    const std::string& adGameId() const { return adGameId_; }

private:
    void flushStores(bool last);

    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Records> records_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> presentation_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<HouseAdService> ads_;
    std::shared_ptr<const KindLibrary> kinds_;
    std::shared_ptr<TemplateLibrary> templates_;
    std::unique_ptr<FileSceneLoading> scenes_;
    Services services_;
    std::unique_ptr<SceneTree> tree_;
    std::string adGameId_;
};

}  // namespace mh
