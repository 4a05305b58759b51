#pragma once

#include <functional>
#include <string>

namespace mh {

class Preferences;
class Records;
class Random;
class AdService;
class LinkOpener;
class AudioOutput;
class SceneLoading;
class TemplateLibrary;

// What the engine is given by whoever runs it: the client, the headless runner or a test.
struct Services {
    Preferences* prefs = nullptr;
    Records* records = nullptr;
    Random* random = nullptr;
    AdService* ads = nullptr;
    LinkOpener* links = nullptr;
    AudioOutput* audio = nullptr;
    SceneLoading* scenes = nullptr;
    TemplateLibrary* templates = nullptr;
    // The advertising service's game id, already validated; empty when none was configured.
    std::string adGameId;
    // The window's own play: the settings' game speed sets the tree's clock. Scripts, tests and
    // simulations leave it off and keep the speed they were started with (--speed).
    bool speedFromSetting = false;
    // Receives every feed line as it starts (--log-feed); empty when nobody listens.
    std::function<void(const std::string&)> feedLog;
};

}  // namespace mh
