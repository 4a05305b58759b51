#include "app/Window.h"
#include "client/KeyNames.h"

#include "app/AssetFolder.h"
#include "app/ControlFocus.h"
#include "app/FramePacer.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/KeyMap.h"
#include "app/PointerInput.h"
#include "app/PressSound.h"
#include "app/ScriptPlayer.h"
#include "client/DisplayProbe.h"
#include "app/Motion.h"
#include "client/FontSet.h"
#include "client/GamepadInput.h"
#include "client/Painter.h"
#include "client/SdlAudio.h"
#include "client/Snapshot.h"
#include "client/StoreInUse.h"
#include "draw/FocusRing.h"
#include "draw/IconPicture.h"
#include "draw/Letterbox.h"
#include "draw/Letters.h"
#include "frontend/TextSizeSetting.h"
#include "platform/Clock.h"
#include "platform/ErrorLine.h"
#include "platform/desktop/SystemLinkOpener.h"
#include "scene/Behaviour.h"
#include "scene/RectMath.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

namespace mh {

namespace {

// The longest the window sleeps on one answer: it looks again four times a second whatever the
// game said, so nothing it cannot see (a clock that jumps, a lost event) keeps it asleep for long.
constexpr double kLongestIdleSeconds = 0.25;
constexpr int kWindowIconSize = 64;
constexpr std::chrono::milliseconds kDisplayPatience{1500};

// Pictures and sounds come from --assets when that folder has them, else from the game's own.
std::filesystem::path assetFolder(const CommandLine& cl, const char* kind)
{
    std::error_code ec;
    if (cl.assets && std::filesystem::is_directory(std::filesystem::path(*cl.assets) / kind, ec))
        return std::filesystem::path(*cl.assets) / kind;
    return defaultAssetFolder() / kind;
}

// A phone-shaped window that fits the display: 9:16 in most of its height.
std::pair<int, int> defaultWindowSize()
{
    SDL_Rect usable{0, 0, 720, 1280};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::min(1280, usable.h * 9 / 10);
    return {h * 9 / 16, h};
}

// Without a graphics card (the usual case for this game's desktop build, and the only one
// measured: docs/performance.md) SDL's software renderer drawing straight into the window's
// surface costs least, and the surface keeps its pixels, so a frame draws and presents only the
// part that changed. SDL_RENDER_DRIVER=opengl (or another) asks for that driver instead, with
// vsync, which draws and presents the whole frame whenever anything changed.
class Window {
public:
    explicit Window(const CommandLine& cl)
    {
        auto [w, h] = cl.window ? parseWindowSize(*cl.window) : defaultWindowSize();
        window_ = SDL_CreateWindow("Murkhollow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(window_, 90, 160);
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        onSurface_ = !driver || std::string_view(driver) == "software";
        // Left to itself SDL would put the surface on an OpenGL texture, which Mesa draws in software.
        if (onSurface_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (onSurface_ && renew()) return;
        onSurface_ = false;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    }
    ~Window()
    {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A resized window has a new surface: the renderer drawing into it is made again (and with it
    // every texture). True when that happened.
    bool renewAfterResize() { return onSurface_ && renew(); }
    // Whether what was drawn stays in place after a present, so that a part can be drawn alone.
    bool keepsPicture() const { return onSurface_; }
    void present(const FrameChange& change)
    {
        if (!onSurface_) {
            SDL_RenderPresent(renderer_);
            return;
        }
        if (change.whole) {
            SDL_UpdateWindowSurface(window_);
            return;
        }
        const SDL_Rect part{change.area.left, change.area.top, change.area.right - change.area.left,
                            change.area.bottom - change.area.top};
        auto [w, h] = outputSize();
        const SDL_Rect all{0, 0, w, h};
        SDL_Rect shown{};
        if (SDL_IntersectRect(&all, &part, &shown)) SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
    }

    SDL_Renderer* renderer() const { return renderer_; }
    std::pair<int, int> outputSize() const
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {w, h};
    }
    // Window coordinates (points) to output pixels; on high-DPI screens the two differ.
    Vec2 toOutput(float x, float y) const
    {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        auto [ow, oh] = outputSize();
        return {x * static_cast<float>(ow) / static_cast<float>(ww),
                y * static_cast<float>(oh) / static_cast<float>(wh)};
    }
    Letterbox letterbox() const
    {
        auto [ow, oh] = outputSize();
        return Letterbox::fit(static_cast<float>(ow), static_cast<float>(oh));
    }
    Vec2 toLogical(float x, float y) const { return letterbox().toLogical(toOutput(x, y)); }
    // Whether the window point lies on the game's screen rather than on a bar beside it.
    bool onScreen(float x, float y) const { return letterbox().onScreen(toOutput(x, y)); }
    Vec2 fingerToLogical(float nx, float ny) const
    {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        return toLogical(nx * static_cast<float>(ww), ny * static_cast<float>(wh));
    }
    // The window's icon: the same sprite and the same crisp scaling as the desktop's icons.
    void setIcon(const std::shared_ptr<const SpritePixels>& art)
    {
        if (!art) return;
        SpritePixels picture = squareIcon(*art, kWindowIconSize);
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(picture.rgba.data(), picture.width, picture.height, 32,
                                               picture.width * 4, SDL_PIXELFORMAT_RGBA8888);
        if (!icon) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    void toggleFullscreen()
    {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

private:
    bool renew()
    {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return false;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = renderer;
        return true;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool onSurface_ = false;
};

struct SdlVideo {
    SdlVideo()
    {
        // Touch is handled as touch; the mouse copies SDL makes of it would press everything twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError() +
                                     " (no display? try --headless, or make tour)");
        // SDL falls back to drawing nowhere when the display it was given does not take it.
        if (auto why = invisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
            SDL_Quit();
            throw std::runtime_error(*why + "; --headless plays without a window");
        }
    }
    ~SdlVideo() { SDL_Quit(); }
};

// The game played in a window, from the opened window to the last frame: each frame takes the
// events since the last, steps the game, draws what changed and sleeps out the rest of its time.
class WindowGame {
public:
    // The store is opened before SDL starts: a store that cannot be used says so before a window shows.
    WindowGame(const CommandLine& cl, bool byAPerson, std::unique_ptr<Preferences> prefs)
        : cl_(cl), endsByItself_(cl.script || cl.frames), sprites_(makeSpriteCache(assetFolder(cl, "sprites"))),
          sounds_(makeSoundCache(assetFolder(cl, "sounds"))),
          // Opening the window and its renderer is the longest wait of the start-up (the graphics
          // driver sets itself up); the fonts are found and opened meanwhile.
          fontsReady_(std::async(std::launch::async, [] { return std::make_unique<FontSet>(); })), window_(cl),
          fonts_(fontsOnceTheWindowIsUp()), measure_(loadLetters(assetFolder(cl, "sprites")), *fonts_),
          texts_(measure_), painter_(std::make_unique<Painter>(window_.renderer(), *fonts_, sprites_)),
          scriptSteps_(cl.script ? loadScript(*cl.script) : std::vector<ScriptStep>{}),
          session_(startedSession(byAPerson, std::move(prefs))), pointer_(session_->tree()),
          script_(std::move(scriptSteps_)), framesAfterScript_(cl.frames.value_or(cl.script ? 1 : 0))
    {
        script_.onScreenshot = [this](const std::string& path) { screenshot(path); };
    }
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // Plays until the player quits or the script is done; the exit code.
    int play()
    {
        bool running = true;
        while (running) {
            const Uint64 frameStart = SDL_GetTicks64();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                else handle(e);
            }
            stepTheGame();
            drawWhatChanged();
            if (endsByItself_ && script_.finished() && framesAfterScript_-- <= 0) running = false;
            sleepOutTheFrame(frameStart);
        }
        return shutDown();
    }

private:
    // The window shows its icon before the start-up waits for the fonts.
    std::unique_ptr<FontSet> fontsOnceTheWindowIsUp()
    {
        window_.setIcon(sprites_.get("Cards/Slash"));
        return fontsReady_.get();
    }

    // The game with the store, the records, the sounds and the links it plays with, started on
    // the scene asked for; audio_ is left pointing at its sounds.
    std::unique_ptr<GameSession> startedSession(bool byAPerson, std::unique_ptr<Preferences> prefs)
    {
        SessionConfig config;
        config.prefs = std::move(prefs);
        config.records = openRecords(cl_);
        if (cl_.assets) config.assets = *cl_.assets;
        config.seed = cl_.seed.value_or(std::random_device{}());
        config.adGameId = cl_.adGameId;
        config.ads = !cl_.noAds;
        auto audio = std::make_unique<SdlAudio>(sounds_);
        audio_ = audio.get();
        config.audio = std::move(audio);
        config.speed = cl_.speed;
        config.speedFromSetting = byAPerson;  // scripted runs keep their timing
        // The window is where a player taps a link: it opens in the desktop's browser.
        config.links = std::make_unique<SystemLinkOpener>();
        auto session = std::make_unique<GameSession>(std::move(config));
        if (auto missing = session->scenes().missingScenes()) sayLine(*missing);
        if (cl_.logFeed) {
            session->services().feedLog = [s = session.get()](const std::string& line) {
                std::cout << s->tree().frameCount() << '\t' << line << std::endl;
            };
        }
        // The title's "Loaded" figure covers decoding the pictures and rendering the sounds as well.
        session->scenes().addStage([this] { return sprites_.preloadSteps(); });
        session->scenes().addStage([this] { return sounds_.preloadSteps(); });
        session->start(cl_.scene);
        return session;
    }

    // One event from the window, the keyboard, a pointer, a finger or a device.
    void handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_KEYDOWN: onKeyDown(e.key); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            playPressSound(session_->audio(), gamepads_.handle(e, session_->tree(), focus_));
            break;
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED: audio_->handle(e); break;
        case SDL_MOUSEMOTION: onMouseMotion(e.motion); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: onMouseButton(e.button); break;
        case SDL_FINGERDOWN: onFingerDown(e.tfinger); break;
        case SDL_FINGERMOTION: onFingerMotion(e.tfinger); break;
        case SDL_FINGERUP: onFingerUp(e.tfinger); break;
        case SDL_WINDOWEVENT: onWindowEvent(e.window); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: shown_.forget(); break;
        default: break;
        }
    }

    void onKeyDown(const SDL_KeyboardEvent& key)
    {
        if (key.repeat) return;
        if (key.keysym.sym == SDLK_F11) window_.toggleFullscreen();
        else if (auto name = keyName(key.keysym.sym); !name.empty())
            playPressSound(session_->audio(),
                           applyKeyWithFocus(session_->tree(), focus_, name, (key.keysym.mod & KMOD_SHIFT) != 0));
    }

    void onMouseMotion(const SDL_MouseMotionEvent& motion)
    {
        if (motion.which == SDL_TOUCH_MOUSEID) return;
        focus_.hide();  // the pointer took over
        const float x = static_cast<float>(motion.x), y = static_cast<float>(motion.y);
        // Out on a bar the pointer has left the game, unless it is dragging a press.
        if (!window_.onScreen(x, y) && motion.state == 0) pointer_.leave();
        else pointer_.move(window_.toLogical(x, y));
    }

    void onMouseButton(const SDL_MouseButtonEvent& button)
    {
        if (button.which == SDL_TOUCH_MOUSEID) return;
        focus_.hide();
        const bool down = button.type == SDL_MOUSEBUTTONDOWN;
        Vec2 p = window_.toLogical(static_cast<float>(button.x), static_cast<float>(button.y));
        if (button.button == SDL_BUTTON_RIGHT && down) pointer_.details(p);
        if (button.button != SDL_BUTTON_LEFT) return;
        if (down) pointer_.press(p);
        else playPressSound(session_->audio(), pointer_.release(p));
    }

    void onFingerDown(const SDL_TouchFingerEvent& touch)
    {
        if (finger_ >= 0) return;
        finger_ = touch.fingerId;
        focus_.hide();
        pointer_.press(window_.fingerToLogical(touch.x, touch.y));
    }

    void onFingerMotion(const SDL_TouchFingerEvent& touch)
    {
        if (finger_ == touch.fingerId) pointer_.move(window_.fingerToLogical(touch.x, touch.y));
    }

    void onFingerUp(const SDL_TouchFingerEvent& touch)
    {
        if (finger_ != touch.fingerId) return;
        finger_ = -1;
        playPressSound(session_->audio(), pointer_.release(window_.fingerToLogical(touch.x, touch.y)));
        pointer_.leave();
    }

    void onWindowEvent(const SDL_WindowEvent& change)
    {
        if (change.event == SDL_WINDOWEVENT_LEAVE) pointer_.leave();
        // Nobody listens to a minimised game.
        if (change.event == SDL_WINDOWEVENT_MINIMIZED) audio_->setPaused(true);
        if (change.event == SDL_WINDOWEVENT_RESTORED || change.event == SDL_WINDOWEVENT_MAXIMIZED)
            audio_->setPaused(false);
        if (change.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_.renewAfterResize())
            painter_ = std::make_unique<Painter>(window_.renderer(), *fonts_, sprites_);
        shown_.forget();
    }

    void stepTheGame()
    {
        const double dt = pacer_.frameSeconds(clock_.elapsedSeconds());
        // The script player holds each frame until a background load is done, so a script lands
        // on the same frames every run; played by hand, the title's "Loaded" figure counts up.
        if (cl_.script) script_.beforeFrame(session_->tree());
        pointer_.update(dt);
        session_->tree().setScreenSize({kScreenWidth, window_.letterbox().height});  // a resize changes the shape
        session_->tree().setOutputScale(window_.letterbox().scale);
        pacer_.play(session_->tree(), dt, [this](double part) { session_->frame(part); });
        if (cl_.script) script_.afterFrame(dt);
    }

    // What the frame shows: the tree's draw list, with the focus ring over everything, built into
    // the last frame's items so that a steady frame allocates nothing (bench/WindowFrameBench.cpp).
    void buildItems()
    {
        texts_.useScale(typeScaleOf(storedTextSize(session_->prefs())));
        buildDrawList(*session_->tree().root(), texts_, &sprites_, items_);
        motion_.apply(session_->tree(), texts_, &sprites_, items_);
        if (auto ring = focus_.ringCorners(*session_->tree().root())) appendFocusRing(items_, *ring);
    }

    void drawWhatChanged()
    {
        auto [w, h] = window_.outputSize();
        buildItems();
        FrameChange change = shown_.change(items_, Letterbox::fit(static_cast<float>(w), static_cast<float>(h)));
        if (!change.any) return;
        if (!window_.keepsPicture()) change.whole = true;
        painter_->paint(items_, w, h, change.whole ? nullptr : &change.area);
        window_.present(change);
        shown_.drawn(items_, change);
        // What the first frame need not wait for.
        audio_->start();
        gamepads_.start();
    }

    // Every frame sleeps out the rest of its 16 ms waiting for input (vsync, where there is any,
    // paces the presents too). Played by hand, a game with nothing due sleeps on until its next
    // step or an event; a script keeps its 16 ms frames so it lands where it did.
    void sleepOutTheFrame(Uint64 frameStart)
    {
        const double idle = endsByItself_ ? 0.0
                                          : std::min(pacer_.idleSeconds(session_->tree(), pointer_, kLongestIdleSeconds),
                                                     motion_.secondsUntilDue());
        const auto wait = static_cast<Uint64>(std::ceil(std::max(idle, 0.016) * 1000));
        const Uint64 spent = SDL_GetTicks64() - frameStart;
        if (spent < wait) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait - spent));
    }

    // A screenshot draws the frame again into the back buffer, which holds nothing after a present.
    void screenshot(const std::string& path)
    {
        auto [w, h] = window_.outputSize();
        buildItems();
        painter_->paint(items_, w, h);
        shotsOk_ = saveRendererPng(window_.renderer(), path) && shotsOk_;
        shown_.forget();  // the screen's picture is drawn whole again for the next present
    }

    // The last screenshot asked for, the game's own quitting; the exit code.
    int shutDown()
    {
        if (cl_.screenshot) screenshot(*cl_.screenshot);
        session_->quit();
        return session_->tree().errorCount() == 0 && shotsOk_ ? 0 : 1;
    }

    const CommandLine& cl_;
    const bool endsByItself_;
    SdlVideo video_;
    SpriteCache sprites_;
    SoundCache sounds_;
    std::future<std::unique_ptr<FontSet>> fontsReady_;
    Window window_;
    const std::unique_ptr<FontSet> fonts_;
    const LetteredMeasure measure_;
    TextFitCache texts_;
    std::unique_ptr<Painter> painter_;
    std::vector<ScriptStep> scriptSteps_;  // read before the game starts, then handed to script_
    SdlAudio* audio_ = nullptr;            // the session's, set as the session is made
    std::unique_ptr<GameSession> session_;
    PointerInput pointer_;
    ControlFocus focus_;
    GamepadInput gamepads_;
    ScriptPlayer script_;
    ShownFrame shown_;
    std::vector<DrawItem> items_;
    Motion motion_;
    bool shotsOk_ = true;
    long framesAfterScript_;
    SteadyClock clock_;
    FramePacer pacer_;
    // The finger that plays; the others rest on the screen. Touch ids are never negative.
    SDL_FingerID finger_ = -1;
};

int runWindowOrThrow(const CommandLine& cl)
{
    // A window on no display would play a game nobody sees; a display that does not answer says so at once.
    if (auto why = noVisibleDisplay(kDisplayPatience))
        throw std::runtime_error(*why + "; --headless plays without a window");
    // First of all: a second game on the same store waits here for the first to quit, before it
    // shows a window that could not play. Played by a person, it asks what to do meanwhile.
    const bool byAPerson = !cl.script && !cl.frames;
    if (byAPerson && !storeFreeOrPlayerWaits(preferencesFile(cl), askInAMessageBox)) return 0;
    WindowGame game(cl, byAPerson, openPreferences(cl));
    return game.play();
}

}  // namespace

int runWindow(const CommandLine& cl)
{
    try {
        return runWindowOrThrow(cl);
    } catch (const std::exception& e) {
        sayLine(e.what());
        return 1;
    }
}

std::function<bool(SceneTree&, const std::string&)> offscreenScreenshots(const CommandLine& cl)
{
    const std::pair<int, int> size = cl.window
                                         ? parseWindowSize(*cl.window)
                                         : std::pair{static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight)};
    std::shared_ptr<OffscreenFrame> frame;
    return [frame, w = size.first, h = size.second, sprites = assetFolder(cl, "sprites"),
            check = cl.layoutCheck](SceneTree& tree, const std::string& path) mutable {
        try {
            if (!frame) frame = std::make_shared<OffscreenFrame>(sprites, w, h);
            if (!tree.root()) return false;
            frame->draw(*tree.root());
            bool readable = true;
            if (check) {
                const std::string screen = std::filesystem::path(path).filename().string();
                for (const std::string& fault : frame->layoutFaults()) {
                    std::cerr << "layout: " << screen << ": " << fault << "\n";
                    readable = false;
                }
            }
            return frame->save(path) && readable;
        } catch (const std::exception& e) {
            std::cerr << "murkhollow: no screenshot " << path << ": " << e.what() << "\n";
            return false;
        }
    };
}

}  // namespace mh
