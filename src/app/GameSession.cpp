/*
 * Builds the services a game runs on, hands them to a tree and drives that tree frame by frame.
 * Services that the config leaves out are made here; the session owns them, and services_ holds
 * plain pointers to them. start gives the tree its root scene, frame runs it and writes changed
 * stores, and quit ends with a last flush.
 */
#include "app/GameSession.h"

#include "app/KindDresser.h"
#include "frontend/GameSpeedSetting.h"
#include "frontend/SoundSettings.h"
#include "frontend/TextSizeSetting.h"
#include "scene/FileSceneLoading.h"
#include "scene/HouseAdService.h"

namespace mh {

GameSession::GameSession(SessionConfig config)
{
    prefs_ = config.prefs ? std::move(config.prefs) : std::make_unique<MemoryPreferences>();
    records_ = config.records ? std::move(config.records) : std::make_unique<MemoryRecords>();
    random_ = config.random ? std::move(config.random) : std::make_unique<SeededRandom>(config.seed);
    // Draws from this second source do not move random_ on, so they leave the game's own sequence
    // for a seed unchanged.
    presentation_ = std::make_unique<SeededRandom>(config.seed ^ 0x5EEDF00Dull);
    audio_ = config.audio ? std::move(config.audio) : std::make_unique<RecordingAudio>();
    links_ = config.links ? std::move(config.links) : std::make_unique<RecordingLinkOpener>();
    ads_ = std::make_unique<HouseAdService>(config.adReadyDelay, config.ads);
    // The kinds come first because the templates and their dresser are made from them, and the
    // scene loader in turn from the templates.
    kinds_ = config.kinds ? std::move(config.kinds) : KindLibrary::load(config.assets / "kinds");
    templates_ = config.templates ? std::move(config.templates) : gameTemplates(config.assets / "templates", kinds_);
    // A library shared from another session keeps the dresser it already has.
    if (!templates_->hasDresser()) templates_->setDresser(kindDresser(kinds_));
    scenes_ = std::make_unique<FileSceneLoading>(config.assets / "scenes", *templates_);
    adGameId_ = resolveAdGameId(config.adGameId);

    services_.prefs = prefs_.get();
    services_.records = records_.get();
    services_.random = random_.get();
    services_.presentation = presentation_.get();
    services_.ads = ads_.get();
    services_.links = links_.get();
    services_.audio = audio_.get();
    services_.scenes = scenes_.get();
    services_.templates = templates_.get();
    services_.kinds = kinds_.get();
    services_.adGameId = adGameId_;
    services_.speedFromSetting = config.speedFromSetting && !config.speed;
    services_.touchScreen = config.touchScreen;

    tree_ = std::make_unique<SceneTree>(services_);
    // The adverts are one of the tree's services and also need the tree, so they are made before
    // it and given it here.
    ads_->attach(tree_.get());
    if (config.speed) tree_->setTimeScale(*config.speed);
    else applyGameSpeed(*tree_);
    applySoundSettings(*prefs_, *audio_);
    tellDamagedTextSize(*prefs_);
}

GameSession::~GameSession() = default;

void GameSession::start(const std::string& sceneName)
{
    tree_->setRoot(scenes_->load(sceneName));
    tree_->setSceneName(sceneName);
}

void GameSession::start(const Node& pattern, const std::string& sceneName)
{
    tree_->setRootToCopyOf(pattern);
    tree_->setSceneName(sceneName);
}

void GameSession::frame(double seconds)
{
    scenes_->advance();
    tree_->runFrame(seconds);
    flushStores(false);
}

void GameSession::quit()
{
    // Comes before the flush, so that what behaviours store while quitting is still written.
    tree_->quit();
    flushStores(true);
}

void GameSession::flushStores(bool last)
{
    // A finished run is made durable before the saved run that follows it, and while it cannot be,
    // the saved run waits with it: a kill at any moment leaves the run either recorded, with the
    // saved run naming it as the last it follows, or not yet ended (docs/records-format.md).
    if (last) records_->flush();
    else if (records_->dirty()) records_->flushSoon();
    // Asked after the records' flush, on the last one too: if the finished run is still held then,
    // the preferences are not written.
    if (records_->holdsFinishedRun()) return;
    if (last) prefs_->flush();
    else if (prefs_->dirty()) prefs_->flushSoon();
}

}  // namespace mh
