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
class KindLibrary;

// What the engine is given by whoever runs it: the client, the headless runner or a test.
struct Services {
    Preferences* prefs = nullptr;
    Records* records = nullptr;
    Random* random = nullptr;
    // Draws that only change how things look or sound (the shopkeeper's gestures and sayings, sound
    // pitches), apart from the game's own: the time a player spends looking, or the frame rate, must
    // never move the draws a seeded run deals its floors from. Unset: the game's own source.
    Random* presentation = nullptr;
    AdService* ads = nullptr;
    LinkOpener* links = nullptr;
    AudioOutput* audio = nullptr;
    SceneLoading* scenes = nullptr;
    TemplateLibrary* templates = nullptr;
    // The records of every card and enemy kind (assets/kinds/).
    const KindLibrary* kinds = nullptr;
    // The advertising service's game id, already validated; empty when none was configured.
    std::string adGameId;
    // The window's own play: the settings' game speed sets the tree's clock. Scripts, tests and
    // simulations leave it off and keep the speed they were started with (--speed).
    bool speedFromSetting = false;
    // The player taps a touch screen and has no keyboard to be told about (the web page).
    bool touchScreen = false;
    // The device can vibrate (a page whose browser has navigator.vibrate): only then do the
    // settings offer the Vibration button, since a desktop has nothing to buzz.
    bool canVibrate = false;
    // Whether this visit to the title has shown its start advert. A visit lasts from arriving from
    // the game or the tutorial (or the launch) until leaving for one of them: the Records screen,
    // a scene of its own, and back stay inside it.
    bool titleAdvertShown = false;
    // Receives every feed line as it starts (--log-feed); empty when nobody listens.
    std::function<void(const std::string&)> feedLog;
};

inline Random& presentationRandom(const Services& services)
{
    return services.presentation ? *services.presentation : *services.random;
}

}  // namespace mh
