// The wasm module's face to the page: what it imports from the page (web/js/page-imports.js) and
// what it exports for the page's frame loop (web/js/main.js). Strings cross as UTF-8 in linear
// memory: the page writes its own into the buffer mh_text_buffer() hands out.

#include "draw/FontMetrics.h"
#include "draw/Letters.h"
#include "frontend/MotionSetting.h"
#include "frontend/TextSizeSetting.h"
#include "platform/Preferences.h"
#include "web/PageBackup.h"
#include "web/WebGame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#define PAGE_IMPORT(name) __attribute__((import_module("page"), import_name(#name)))
#define PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

extern "C" {
PAGE_IMPORT(storage_length) int pageStorageLength(const char* key, std::size_t keyLength);
PAGE_IMPORT(storage_copy) void pageStorageCopy(const char* key, std::size_t keyLength, char* out, std::size_t length);
PAGE_IMPORT(storage_write)
int pageStorageWrite(const char* key, std::size_t keyLength, const char* value, std::size_t valueLength);
PAGE_IMPORT(storage_remove) void pageStorageRemove(const char* key, std::size_t keyLength);
PAGE_IMPORT(open_link) int pageOpenLink(const char* url, std::size_t length);
PAGE_IMPORT(play_sound) void pagePlaySound(const char* clip, std::size_t length, float volume, float pitch);
PAGE_IMPORT(play_music) void pagePlayMusic(const char* clip, std::size_t length, float volume);
}

namespace mh {
namespace {

class ImportedPage final : public PageBridge {
public:
    std::optional<std::string> storageRead(const std::string& key) override
    {
        const int length = pageStorageLength(key.data(), key.size());
        if (length < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(length), '\0');
        pageStorageCopy(key.data(), key.size(), value.data(), value.size());
        return value;
    }
    bool storageWrite(const std::string& key, const std::string& value) override
    {
        return pageStorageWrite(key.data(), key.size(), value.data(), value.size()) != 0;
    }
    void storageRemove(const std::string& key) override { pageStorageRemove(key.data(), key.size()); }
    bool openLink(const std::string& url) override { return pageOpenLink(url.data(), url.size()) != 0; }
    void playSound(const std::string& clip, float volume, float pitch) override
    {
        pagePlaySound(clip.data(), clip.size(), volume, pitch);
    }
    void playMusic(const std::string& clip, float volume) override
    {
        pagePlayMusic(clip.data(), clip.size(), volume);
    }
};

struct Module {
    ImportedPage page;
    std::unique_ptr<TextMeasure> fonts;  // DejaVu, for what the letters lack
    std::unique_ptr<TextMeasure> measure;
    std::unique_ptr<WebGame> game;
    std::vector<char> text;             // strings from the page
    std::uint32_t imageHeader[3] = {};  // width, height, address of the bytes
    std::uint32_t soundHeader[3] = {};  // sample rate, sample count, address of the samples
    std::uint32_t drawHeader[2] = {};   // address and size of the draw list
    std::string answer;                 // a string handed to the page
    std::uint32_t answerHeader[2] = {};
    std::optional<BackupContents> checkedBackup;  // the backup the player was last asked about
    bool restored = false;  // the storage holds a restored backup: nothing more is written before the page reloads
};

Module& module()
{
    static Module* instance = new Module;  // lives as long as the page
    return *instance;
}

std::string textArgument(std::size_t length)
{
    auto& text = module().text;
    return std::string(text.data(), std::min(length, text.size()));
}

// Two words: the address and the byte size of `text`, kept until the next answer.
std::uint32_t* answerWith(std::string text)
{
    Module& m = module();
    m.answer = std::move(text);
    m.answerHeader[0] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m.answer.data()));
    m.answerHeader[1] = static_cast<std::uint32_t>(m.answer.size());
    return m.answerHeader;
}

}  // namespace
}  // namespace mh

using namespace mh;

// A buffer of at least `length` bytes for the page to write a string into before a call that takes one.
PAGE_EXPORT(mh_text_buffer) char* mhTextBuffer(std::size_t length)
{
    module().text.resize(std::max<std::size_t>(length, 1));
    return module().text.data();
}

// Reads the store, opens the title. `seed` seeds the run's random source. Returns 1 when the
// game is running, 0 when it could not start (the reason is on stderr).
PAGE_EXPORT(mh_init) int mhInit(double seed)
{
    try {
        Module& m = module();
        m.fonts = makeTextMeasure("/fonts");
        m.measure = std::make_unique<LetteredMeasure>(loadLetters("/assets/sprites"), *m.fonts);
        m.game = std::make_unique<WebGame>(m.page, *m.measure, "/assets", static_cast<std::uint64_t>(seed));
        m.game->start("Title");
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "murkhollow: " << e.what() << "\n";
        module().game.reset();
        return 0;
    }
}

// The phone asks for less motion (prefers-reduced-motion): on the first start, before the player
// chose a level of their own, the game takes reduced motion. A choice already stored stands.
PAGE_EXPORT(mh_prefer_reduced_motion) void mhPreferReducedMotion()
{
    if (!module().game) return;
    Preferences& prefs = module().game->session().prefs();
    if (!prefs.hasKey(kMotionLevelKey)) prefs.setInt(kMotionLevelKey, static_cast<int>(MotionLevel::Reduced));
}

// The browser has navigator.vibrate: the settings offer the Vibration button.
PAGE_EXPORT(mh_device_vibrates) void mhDeviceVibrates()
{
    if (module().game) module().game->session().services().canVibrate = true;
}

// After a frame: how long the phone should vibrate for it (a hit, a death), 0 for not at all.
PAGE_EXPORT(mh_vibration) int mhVibration() { return module().game ? module().game->vibration() : 0; }

// 1 while a fight waits for the player: the page keeps the screen on then, and lets it go on the title.
PAGE_EXPORT(mh_keep_awake) int mhKeepAwake() { return module().game && module().game->keepAwake() ? 1 : 0; }

// The phone or browser asks for larger text: on the first start, before the player chose a size,
// the game takes large text. A choice already stored stands.
PAGE_EXPORT(mh_prefer_large_text) void mhPreferLargeText()
{
    if (!module().game) return;
    Preferences& prefs = module().game->session().prefs();
    if (!prefs.hasKey(kTextSizeKey)) prefs.setInt(kTextSizeKey, static_cast<int>(TextSize::Large));
}

PAGE_EXPORT(mh_resize) void mhResize(float canvasWidth, float canvasHeight)
{
    if (module().game) module().game->resize(canvasWidth, canvasHeight);
}

// One frame of `seconds`. Returns 1 when the draw list changed (read it with mh_draw_list), else 0.
PAGE_EXPORT(mh_frame) int mhFrame(double seconds)
{
    return module().game && !module().restored && module().game->frame(seconds) ? 1 : 0;
}

// After a frame: real seconds until the next one is due (infinite when only input can change the
// screen). The page may sleep until then; any event of the player's wakes it sooner.
PAGE_EXPORT(mh_idle_seconds) double mhIdleSeconds() { return module().game ? module().game->idleSeconds() : 0.0; }

// Two words: the address and the byte size of the last draw list handed out.
PAGE_EXPORT(mh_draw_list) std::uint32_t* mhDrawList()
{
    Module& m = module();
    if (!m.game) return nullptr;
    const DrawListBuffer& list = m.game->drawList();
    m.drawHeader[0] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(list.data()));
    m.drawHeader[1] = static_cast<std::uint32_t>(list.size());
    return m.drawHeader;
}

PAGE_EXPORT(mh_pointer_down) void mhPointerDown(int id, float x, float y)
{
    if (module().game) module().game->pointerDown(id, {x, y});
}

PAGE_EXPORT(mh_pointer_move) void mhPointerMove(int id, float x, float y)
{
    if (module().game) module().game->pointerMove(id, {x, y});
}

PAGE_EXPORT(mh_pointer_up) void mhPointerUp(int id, float x, float y, int gone)
{
    if (module().game) module().game->pointerUp(id, {x, y}, gone != 0);
}

PAGE_EXPORT(mh_pointer_cancel) void mhPointerCancel(int id)
{
    if (module().game) module().game->pointerCancel(id);
}

// The key named by the text buffer's first `length` bytes. Returns 1 when the game used it.
PAGE_EXPORT(mh_key) int mhKey(std::size_t length)
{
    return module().game && module().game->key(textArgument(length)) ? 1 : 0;
}

// The sprite named by the text buffer: three words, width, height and the address of its RGBA
// bytes; null when there is no such sprite.
PAGE_EXPORT(mh_sprite) std::uint32_t* mhSprite(std::size_t length)
{
    Module& m = module();
    if (!m.game) return nullptr;
    const PageImage* image = m.game->sprite(textArgument(length));
    if (!image) return nullptr;
    m.imageHeader[0] = static_cast<std::uint32_t>(image->width);
    m.imageHeader[1] = static_cast<std::uint32_t>(image->height);
    m.imageHeader[2] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(image->rgba.data()));
    return m.imageHeader;
}

// The sound named by the text buffer, rendered: three words, sample rate, sample count and the
// address of its float samples; null when there is no such sound.
PAGE_EXPORT(mh_sound) std::uint32_t* mhSound(std::size_t length)
{
    Module& m = module();
    if (!m.game) return nullptr;
    const SoundClip* clip = m.game->sound(textArgument(length));
    if (!clip) return nullptr;
    m.soundHeader[0] = static_cast<std::uint32_t>(clip->sampleRate);
    m.soundHeader[1] = static_cast<std::uint32_t>(clip->samples.size());
    m.soundHeader[2] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(clip->samples.data()));
    return m.soundHeader;
}

// The name of the scene on the screen ("Title", "Records", ...), as mh_backup answers.
PAGE_EXPORT(mh_scene) std::uint32_t* mhScene()
{
    return answerWith(module().game ? module().game->session().tree().sceneName() : std::string());
}

// How many finished runs the records hold.
PAGE_EXPORT(mh_finished_runs) int mhFinishedRuns()
{
    return module().game ? static_cast<int>(module().game->session().records().finishedRuns()) : 0;
}

// Writes what changed since the last frame, before another tab takes over the storage. Returns 1
// when both stores hold everything.
PAGE_EXPORT(mh_flush) int mhFlush()
{
    Module& m = module();
    if (!m.game || m.restored) return 1;
    GameSession& session = m.game->session();
    const bool records = !session.records().dirty() || session.records().flush();
    const bool prefs = !session.prefs().dirty() || session.prefs().flush();
    return records && prefs ? 1 : 0;
}

// The player's history as one backup file: two words, its address and size.
PAGE_EXPORT(mh_backup) std::uint32_t* mhBackup()
{
    Module& m = module();
    if (!m.game) return nullptr;
    return answerWith(PageBackup::make(m.game->session().prefs(), m.game->session().records()));
}

// Reads the backup in the text buffer and says, as one JSON object, what restoring it would replace:
// {"runs": N, "savedRun": bool, "haveRuns": N, "haveSavedRun": bool}, or {"error": "why"}. A good
// backup waits for mh_backup_restore.
PAGE_EXPORT(mh_backup_check) std::uint32_t* mhBackupCheck(std::size_t length)
{
    Module& m = module();
    m.checkedBackup.reset();
    if (!m.game) return answerWith(R"({"error": "the game is not running"})");
    BackupContents contents;
    std::string error;
    if (!PageBackup::read(textArgument(length), contents, error)) return answerWith(nlohmann::json{{"error", error}}.dump());
    GameSession& session = m.game->session();
    const nlohmann::json answer = {
        {"runs", contents.records.runs.size()},
        {"savedRun", contents.hasSavedRun()},
        {"haveRuns", session.records().finishedRuns()},
        {"haveSavedRun", session.prefs().hasKey("BETA_SaveData")},
    };
    m.checkedBackup = std::move(contents);
    return answerWith(answer.dump());
}

// Replaces the records and the saved run in the page's storage with the backup checked last.
// Returns 1 when the storage took it; the page must then reload (the game in memory is the old
// one, and writes nothing more). 0 when the storage refused it or nothing was checked.
PAGE_EXPORT(mh_backup_restore) int mhBackupRestore()
{
    Module& m = module();
    if (!m.game || !m.checkedBackup || m.restored) return 0;
    m.game->session().records().flush();  // a run still pending goes where the backup replaces it
    const bool kept = PageBackup::restore(*m.checkedBackup, m.page, m.game->session().prefs());
    m.checkedBackup.reset();
    m.restored = kept;
    return kept ? 1 : 0;
}
