/*
 * Runs the game behind the page's calls: input goes through one pointer or a key into the
 * session's scene tree, and each frame turns that tree into a draw list. The constructor loads
 * both stores before the session takes them over. resize() sets the letterbox that pointer
 * positions and drawing share, and asks for a redraw. frame() encodes a new list only when the
 * picture changed, so the buffer otherwise keeps the last one.
 */
#include "web/WebGame.h"

#include "app/KeyMap.h"
#include "app/PressSound.h"
#include "frontend/TextSizeSetting.h"
#include "web/PageAudio.h"
#include "web/PageLinkOpener.h"
#include "web/PageRecords.h"
#include "web/PageStore.h"

#include <limits>

namespace mh {

WebGame::WebGame(PageBridge& page, const TextMeasure& measure, const std::filesystem::path& assets, std::uint64_t seed)
    : sprites_(makeSpriteCache(assets / "sprites")),
      sounds_(makeSoundCache(assets / "sounds")),
      texts_(measure)
{
    // The page's implementation of every service, picked here and nowhere else.
    auto store = std::make_unique<PageStore>(page);
    // Loading has to come before the move into the config, which leaves `store` empty.
    store->load();
    auto records = std::make_unique<PageRecords>(page);
    records->load();
    SessionConfig config;
    config.assets = assets;
    config.prefs = std::move(store);
    config.records = std::move(records);
    config.seed = seed;
    config.audio = std::make_unique<PageAudio>(page, sounds_);
    config.links = std::make_unique<PageLinkOpener>(page);
    config.touchScreen = true;
    session_ = std::make_unique<GameSession>(std::move(config));
    // Needs the session's tree, so it is made after the session.
    pointer_ = std::make_unique<PointerInput>(session_->tree());
}

void WebGame::start(const std::string& sceneName) { session_->start(sceneName); }

bool WebGame::frame(double seconds)
{
    // The page's clock, capped the way the window's is; a finger held still opens the details.
    const double step = pacer_.frameSeconds(seconds);
    pointer_->update(step);
    pacer_.play(session_->tree(), step, [this](double part) { session_->frame(part); });
    vibration_ = haptics_.watch(session_->tree());
    if (!session_->tree().root()) return false;
    // Read from the preferences on each frame, so a changed text size shows without a restart.
    texts_.useScale(typeScaleOf(storedTextSize(session_->prefs())));
    auto items = buildDrawList(*session_->tree().root(), texts_, &sprites_);
    motion_.apply(session_->tree(), texts_, &sprites_, items);
    if (redraw_) shown_.forget();
    // Only what visibly changed is painted again: a torch's flicker costs the page its own corner.
    const FrameChange change = shown_.change(items, box_);
    // Leaving here keeps redraw_ set, so a resize stays pending until a list has been encoded.
    if (!change.any) return false;
    buffer_.encode(items, change);
    shown_.drawn(items, change);
    redraw_ = false;
    return true;
}

double WebGame::idleSeconds()
{
    // Whichever is due first: with the pacer at infinity and a motion due in 0.5 seconds, the
    // answer is 0.5.
    return std::min(pacer_.idleSeconds(session_->tree(), *pointer_, std::numeric_limits<double>::infinity()),
                    motion_.secondsUntilDue());
}

void WebGame::resize(float canvasWidth, float canvasHeight)
{
    box_ = Letterbox::fit(canvasWidth, canvasHeight);
    session_->tree().setScreenSize({kScreenWidth, box_.height});  // a taller phone gets a taller screen
    session_->tree().setOutputScale(box_.scale);
    redraw_ = true;
}

void WebGame::pointerDown(int id, Vec2 canvas)
{
    // The first finger down owns the pointer. While finger 1 is held, a press, move or release of
    // finger 2 is ignored.
    if (playing_) return;
    playing_ = id;
    pointer_->press(toLogical(canvas));
}

void WebGame::pointerMove(int id, Vec2 canvas)
{
    if (playing_ && *playing_ != id) return;
    // Out on a bar the pointer has left the game, unless it is dragging a press.
    if (!playing_ && !box_.onScreen(canvas)) pointer_->leave();
    else pointer_->move(toLogical(canvas));
}

void WebGame::pointerUp(int id, Vec2 canvas, bool gone)
{
    if (!playing_ || *playing_ != id) return;
    playing_.reset();
    playPressSound(session_->audio(), pointer_->release(toLogical(canvas)));
    // A pointer that is gone, unlike one still hovering, must not stay over what it released.
    if (gone) pointer_->leave();
}

void WebGame::pointerCancel(int id)
{
    // No release() here, so a cancelled press makes no press sound.
    if (!playing_ || *playing_ != id) return;
    playing_.reset();
    pointer_->leave();
}

bool WebGame::key(const std::string& name)
{
    // True means the key is one the game knows, even if it had no effect on this scene.
    if (canonicalKey(name).empty()) return false;
    playPressSound(session_->audio(), applyKey(session_->tree(), name).target);
    return true;
}

const PageImage* WebGame::sprite(const std::string& name)
{
    if (auto it = images_.find(name); it != images_.end()) return &it->second;
    auto pixels = sprites_.get(name);
    if (!pixels) return nullptr;
    PageImage image{pixels->width, pixels->height, {}};
    image.rgba.reserve(pixels->rgba.size() * 4);
    // Top byte first, whatever the machine's byte order: 0x11223344 becomes 11 22 33 44. The
    // result stays in images_, because the page is given the address of these bytes.
    for (std::uint32_t p : pixels->rgba)
        for (int shift : {24, 16, 8, 0}) image.rgba.push_back(static_cast<std::uint8_t>(p >> shift));
    return &images_.emplace(name, std::move(image)).first->second;
}

// The caller gets a pointer without ownership, good only while the clip itself is kept alive.
const SoundClip* WebGame::sound(const std::string& name) { return sounds_.get(name).get(); }

}  // namespace mh
