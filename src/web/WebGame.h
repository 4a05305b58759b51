#pragma once

#include "app/FramePacer.h"
#include "app/GameSession.h"
#include "app/Haptics.h"
#include "app/Motion.h"
#include "app/PointerInput.h"
#include "draw/AssetCaches.h"
#include "draw/DrawList.h"
#include "draw/FrameChange.h"
#include "draw/Letterbox.h"
#include "web/DrawListBuffer.h"
#include "web/PageBridge.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mh {

// A sprite's pixels as the page's canvas takes them: bytes r, g, b, a, row by row from the top.
struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The game as the page runs it: the same session, input and draw list as the desktop window, with
// the page's services. The page hands in the frame time, pointers in canvas pixels and key names,
// and paints the draw list it reads back.
class WebGame {
public:
    WebGame(PageBridge& page, const TextMeasure& measure, const std::filesystem::path& assets, std::uint64_t seed);

    void start(const std::string& sceneName);
    // One frame; true when the picture visibly differs from the last one handed out (or the canvas
    // was resized or lost), so a frame with nothing new costs the page no painting. The draw list
    // then says which part changed.
    bool frame(double seconds);
    // After a frame: real seconds until the next one is due, infinite when only the player's
    // input can change the screen. The page sleeps that long unless an event wakes it, and hands
    // the next frame all the time that passed.
    double idleSeconds();
    // Also after the page lost the canvas's picture: the next frame paints all of it.
    void resize(float canvasWidth, float canvasHeight);

    // Pointers by id, in canvas pixels from the top-left. The first pointer down plays; others that
    // land meanwhile rest on the screen, as a second finger does on the desktop.
    void pointerDown(int id, Vec2 canvas);
    void pointerMove(int id, Vec2 canvas);
    // `gone`: the pointer leaves with the release (a finger or pen lifts; a mouse stays and hovers).
    void pointerUp(int id, Vec2 canvas, bool gone);
    void pointerCancel(int id);
    // A key by name ("1", "Q", "Space", "Escape", "Return"); false when the game has no use for it.
    bool key(const std::string& name);

    const DrawListBuffer& drawList() const { return buffer_; }
    // Null when the sprite is missing or damaged (reported once).
    const PageImage* sprite(const std::string& name);
    const SoundClip* sound(const std::string& name);

    GameSession& session() { return *session_; }
    // Milliseconds the phone should vibrate for the last frame, 0 for none; asked once a frame.
    int vibration() const { return vibration_; }
    // Whether the screen should be kept on: a fight waits for the player (not on the title).
    bool keepAwake() { return Haptics::fightWaits(session_->tree()); }

private:
    Vec2 toLogical(Vec2 canvas) const { return box_.toLogical(canvas); }

    SpriteCache sprites_;
    SoundCache sounds_;
    TextFitCache texts_;
    Motion motion_;
    Haptics haptics_;
    int vibration_ = 0;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<PointerInput> pointer_;
    Letterbox box_;
    std::optional<int> playing_;  // the pointer that plays
    FramePacer pacer_;
    ShownFrame shown_;
    bool redraw_ = true;
    DrawListBuffer buffer_;
    std::map<std::string, PageImage> images_;
};

}  // namespace mh
