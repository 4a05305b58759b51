/*
 * Plays a game without a window at a fixed 1/60 second a frame and returns an exit code. The
 * script is read and the stores opened before the session starts its scene; the script's frames
 * run first, then the plain ones, then come the last screenshot, the tree dump and quit. A failed
 * screenshot or dump lets the run go on but makes the code 1, while an exception ends it at once.
 */
#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/OpenStore.h"
#include "app/ScriptPlayer.h"
#include "platform/ErrorLine.h"
#include "platform/PreferencesFile.h"
#include "platform/Printable.h"
#include "scene/RectMath.h"
#include "scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace mh {

// Both stores are opened from this path, so --prefs moves the records as well as the preferences.
std::filesystem::path preferencesFile(const CommandLine& cl)
{
    return cl.prefsPath ? std::filesystem::path(*cl.prefsPath) : FilePreferences::defaultLocation();
}

std::unique_ptr<Preferences> openPreferences(const CommandLine& cl)
{
    return openStore(preferencesFile(cl), std::cerr);
}

std::unique_ptr<Records> openRecords(const CommandLine& cl) { return mh::openRecords(preferencesFile(cl), std::cerr); }

namespace {
// A dump that could not be written whole (a full disk, a folder that cannot be written) is
// reported, as a screenshot that fails is, rather than left behind empty.
bool writeTreeDump(SceneTree& tree, const std::string& path)
{
    // Cleared so that the message below does not quote an error left by an earlier call.
    errno = 0;
    std::ofstream out(path);
    if (out && tree.root()) out << dumpTree(*tree.root()).dump(2) << "\n";
    // Closing writes out what is still buffered, so a full disk may show only here; the stream is
    // tested afterwards for that reason.
    out.close();
    if (out) return true;
    std::cerr << "murkhollow: cannot write the tree to " << printable(path, 400) << ": "
              << (errno ? std::strerror(errno) : "the write failed") << "\n";
    return false;
}
}  // namespace

int runHeadless(const CommandLine& cl, const ScreenshotWriter& screenshots)
{
    constexpr double kFrame = 1.0 / 60.0;
    try {
        if (cl.screenshot && !screenshots) throw std::runtime_error("screenshots need the drawing client");
        std::vector<ScriptStep> steps;
        if (cl.script) steps = loadScript(*cl.script);

        SessionConfig config;
        config.prefs = openPreferences(cl);
        config.records = openRecords(cl);
        // Without --seed the seed is drawn afresh, so a run that must be repeatable has to name
        // one.
        config.seed = cl.seed.value_or(std::random_device{}());
        config.adGameId = cl.adGameId;
        config.ads = !cl.noAds;
        if (cl.assets) config.assets = *cl.assets;
        config.speed = cl.speed;
        GameSession session(std::move(config));
        // Said at the start, though only a button would load such a scene; the run then counts as failed.
        const auto missingScenes = session.scenes().missingScenes();
        if (missingScenes) sayLine(*missingScenes);
        if (cl.logFeed) {
            session.services().feedLog = [&session](const std::string& line) {
                std::cout << session.tree().frameCount() << '\t' << line << '\n';
            };
        }
        if (cl.window) {
            auto [w, h] = parseWindowSize(*cl.window);
            // The width stays kScreenWidth, and w and h only decide the height that goes with it.
            session.tree().setScreenSize({kScreenWidth, screenHeightFor(static_cast<float>(w), static_cast<float>(h))});
        }
        session.start(cl.scene);

        ScriptPlayer player(std::move(steps));
        bool shotsOk = true;
        if (screenshots)
            player.onScreenshot = [&](const std::string& path) {
                // The call stands left of &&, so a shot is still taken after an earlier one
                // failed.
                shotsOk = screenshots(session.tree(), path) && shotsOk;
            };
        while (!player.finished()) {
            player.beforeFrame(session.tree());
            session.frame(kFrame);
            player.afterFrame(kFrame);
        }
        // With neither --frames nor a script, 600 frames play 10 seconds.
        long frames = cl.frames.value_or(cl.script ? 1 : 600);
        for (long i = 0; i < frames; ++i) session.frame(kFrame);
        if (cl.screenshot) shotsOk = screenshots(session.tree(), *cl.screenshot) && shotsOk;

        // Written before quit, so the dump shows the tree as the last frame left it.
        const bool dumped = !cl.dumpTree || writeTreeDump(session.tree(), *cl.dumpTree);
        session.quit();
        return session.tree().errorCount() == 0 && shotsOk && dumped && !missingScenes ? 0 : 1;
    } catch (const std::exception& e) {
        sayLine(e.what());
        return 1;
    }
}

}  // namespace mh
