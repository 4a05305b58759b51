#include "frontend/ManageTitleScreen.h"

#include "platform/AdService.h"
#include "platform/Preferences.h"
#include "platform/Records.h"
#include "platform/SceneLoading.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/StoreKeys.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mh {

MH_REGISTER_BEHAVIOUR(ManageTitleScreen)

namespace {
constexpr const char* kStartPlacement = "StartAdvertisement";
constexpr int kGameScene = 1;
constexpr int kTutorialScene = 2;

// The read-out on a title button; the scene must give every button a text child "Text".
Text& buttonLabel(const NodeRef& button)
{
    if (!button) throw std::runtime_error("ManageTitleScreen needs its EndlessMode and StoryMode buttons set");
    Text* text = requireChild(*button, "Text").text();
    if (!text) throw std::runtime_error("node '" + button->path() + "/Text' has no text label");
    return *text;
}
}  // namespace

void ManageTitleScreen::fields(FieldVisitor& visitor)
{
    visitor("Highscore", Highscore);
    visitor.field("EndlessMode", EndlessMode, {RefRequirement::Kind::Button, {}});
    visitor("StoryMode", StoryMode);
    visitor("Panels", Panels);
}

void ManageTitleScreen::methods(MethodVisitor& visitor)
{
    visitor.method("PlayTutorial", [this](const Value&) { startSequence(PlayTutorial()); });
    visitor.method("ShowRecords", [this](const Value&) { tree().loadScene("Records"); });
}

void ManageTitleScreen::start()
{
    Services& s = services();
    if (s.ads) s.ads->initialize(s.adGameId, false);
    startSequence(ShowAdWhenReady());

    int best = s.prefs ? s.prefs->getInt(storekeys::Highscore) : 0;
    if (Highscore) Highscore->text = "Highscore: " + std::to_string(best);

    buttonLabel(EndlessMode);  // a scene without the label fails here, not on the first press
    // Whether the endless mode goes on with the saved run or starts a new one.
    if (Node* state = EndlessMode->child("RunState"); state && state->text()) {
        const bool saved = s.prefs && s.prefs->hasKey(storekeys::SaveData);
        state->text()->text =
            saved ? "Continue: floor " + std::to_string(s.prefs->getInt(storekeys::LastFloorOn)) : "New run";
    }
    EndlessMode->button()->onClick.addListener(node(), [this] { startSequence(PlayGame()); });
}

// A panel stands in the file shown until its own behaviour starts and hides it: it is open only
// once started.
bool ManageTitleScreen::panelOpen() const
{
    return std::any_of(Panels.begin(), Panels.end(), [](const NodeRef& panel) {
        if (!panel || !panel->activeInHierarchy()) return false;
        const auto& behaviours = panel->behaviours();
        return std::all_of(behaviours.begin(), behaviours.end(), [](const auto& b) { return b->started(); });
    });
}

Sequence ManageTitleScreen::ShowAdWhenReady()
{
    AdService* ads = services().ads;
    if (!ads || services().titleAdvertShown) co_return;
    // Asks for as long as the title stays loaded; the sequence ends with the scene. A check that
    // finds a panel open does not ask: the advert comes once the panel is closed.
    while (panelOpen() || !ads->isReady(kStartPlacement)) co_await seconds(0.25);
    ads->show(kStartPlacement);
    services().titleAdvertShown = true;
}

Sequence ManageTitleScreen::PlayGame()
{
    if (Loading) co_return;
    Loading = true;
    co_await ShowProgress(beginLoad(kGameScene, EndlessMode), EndlessMode);
    // A finished load swaps the scene in at the end of this frame and this sequence ends with the
    // title. Still here a frame later, the load failed or a later load took its place: without
    // this the button would stay dead. A run chosen for this load is dropped with it, so the saved
    // run stays as it was and the next press goes on with it.
    co_await nextFrame();
    Loading = false;
    if (Records* records = services().records) records->takeNextSeed();
}

Sequence ManageTitleScreen::PlayTutorial() { co_await ShowProgress(beginLoad(kTutorialScene, StoryMode), StoryMode); }

std::shared_ptr<LoadOperation> ManageTitleScreen::beginLoad(int buildIndex, const NodeRef& button)
{
    buttonLabel(button);  // checked before a load starts that nothing could show
    services().titleAdvertShown = false;  // the visit ends: the next arrival is a new one
    return tree().loadSceneAsync(buildIndex);
}

Sequence ManageTitleScreen::ShowProgress(std::shared_ptr<LoadOperation> load, NodeRef button)
{
    while (!load->done.load()) {
        int percent = static_cast<int>(load->progress.load() * 100.0f);
        buttonLabel(button).text = "Loaded: " + std::to_string(percent) + "%";
        co_await nextFrame();
    }
}

}  // namespace mh
