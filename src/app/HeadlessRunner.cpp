#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/ScriptPlayer.h"
#include "platform/PreferencesFile.h"
#include "scene/RectMath.h"
#include "scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>

namespace mh {

std::unique_ptr<Preferences> openPreferences(const CommandLine& cl)
{
    auto file = cl.prefsPath ? std::filesystem::path(*cl.prefsPath) : FilePreferences::defaultLocation();
    auto prefs = std::make_unique<FilePreferences>(file);
    prefs->load();
    return prefs;
}

int runHeadless(const CommandLine& cl, const ScreenshotWriter& screenshots)
{
    constexpr double kFrame = 1.0 / 60.0;
    try {
        if (cl.screenshot && !screenshots) throw std::runtime_error("screenshots need the drawing client");
        std::vector<ScriptStep> steps;
        if (cl.script) steps = loadScript(*cl.script);

        SessionConfig config;
        config.prefs = openPreferences(cl);
        config.seed = cl.seed.value_or(std::random_device{}());
        config.adGameId = cl.adGameId;
        config.ads = !cl.noAds;
        if (cl.assets) config.assets = *cl.assets;
        GameSession session(std::move(config));
        if (cl.logFeed) {
            session.services().feedLog = [&session](const std::string& line) {
                std::cout << session.tree().frameCount() << '\t' << line << '\n';
            };
        }
        if (cl.window) {
            auto [w, h] = parseWindowSize(*cl.window);
            session.tree().setScreenSize({kScreenWidth, screenHeightFor(static_cast<float>(w), static_cast<float>(h))});
        }
        session.start(cl.scene);

        ScriptPlayer player(std::move(steps));
        bool shotsOk = true;
        if (screenshots)
            player.onScreenshot = [&](const std::string& path) {
                shotsOk = screenshots(session.tree(), path) && shotsOk;
            };
        while (!player.finished()) {
            player.beforeFrame(session.tree());
            session.frame(kFrame);
            player.afterFrame(kFrame);
        }
        long frames = cl.frames.value_or(cl.script ? 1 : 600);
        for (long i = 0; i < frames; ++i) session.frame(kFrame);
        if (cl.screenshot) shotsOk = screenshots(session.tree(), *cl.screenshot) && shotsOk;

        if (cl.dumpTree) {
            std::ofstream out(*cl.dumpTree);
            if (!out) {
                std::cerr << "murkhollow: cannot write " << *cl.dumpTree << "\n";
                return 1;
            }
            if (session.tree().root()) out << dumpTree(*session.tree().root()).dump(2) << "\n";
        }
        session.quit();
        return session.tree().errorCount() == 0 && shotsOk ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "murkhollow: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace mh
