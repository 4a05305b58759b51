/*
 * Reads the game's kinds and tables from JSON into one library that is handed out as const. Each
 * record goes through Fields, which refuses unknown fields, missing ones and values of the wrong
 * sort by throwing a SceneError, so the first fault ends the load. The folders are read before the
 * loot and shop tables, whose item ids are checked against the items already loaded, and the
 * enemies' spawn ranges are checked together at the end. After that the lookups search the loaded
 * lists in order and return pointers into them, or null when nothing fits.
 */
#include "content/KindLibrary.h"

#include "content/MoveWords.h"
#include "scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace mh {

using nlohmann::json;

namespace {

// One object of a record, read field by field; every fault names the file and the field.
class Fields {
public:
    // Checks the whole object for unknown keys before a value is read, so a misspelt optional
    // field is a fault and not a silent default. `path` is empty for the record itself and
    // otherwise says where the object lies in it. `known` is used only here, but the object is
    // kept by reference and has to outlive this reader.
    Fields(const json& object, std::string file, std::string path, const std::vector<std::string_view>& known,
           const std::string& unknown = "is not a field the game knows")
        : object_(object),
          file_(std::move(file)),
          path_(std::move(path))
    {
        if (!object_.is_object()) fail(path_.empty() ? "the record" : path_, "is not an object");
        for (const auto& [key, value] : object_.items())
            if (std::find(known.begin(), known.end(), key) == known.end()) fail(field(key), unknown);
    }

    // Always throws, so the checks below need no else branch and may use the value straight after.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const
    {
        throw SceneError(file_ + ": field '" + field + "' " + what);
    }
    std::string field(std::string_view key) const
    {
        // The full way to a field: "roll" within "effects[0]" becomes "effects[0].roll", and at
        // the top level the key stands alone.
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }
    bool has(std::string_view key) const { return object_.contains(key); }
    const json& at(std::string_view key) const
    {
        // Making a missing field a fault here is what makes a field required; optional ones are
        // asked for with has() first.
        if (!has(key)) fail(field(key), "is missing");
        return object_.at(key);
    }
    const std::string& file() const { return file_; }

    std::string text(std::string_view key) const
    {
        const json& v = at(key);
        // An empty text is refused as well, so ids and names read through here hold at least one
        // character.
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) fail(field(key), "must be a text");
        return v.get<std::string>();
    }
    int number(std::string_view key, int least) const
    {
        const json& v = at(key);
        if (!v.is_number_integer()) fail(field(key), "must be a whole number");
        // Read into the wider type so the range is checked before the value is narrowed to int:
        // 3000000000 is refused here and not cut down to some other number.
        const auto n = v.get<long long>();
        if (n < least || n > 1000000) fail(field(key), "must be from " + std::to_string(least) + " to 1000000");
        return static_cast<int>(n);
    }
    Roll roll(std::string_view key) const { return rollOf(at(key), field(key)); }
    Roll rollOf(const json& v, const std::string& where) const
    {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
            fail(where, "must be [from, to], two whole numbers");
        Roll r{v[0].get<int>(), v[1].get<int>()};
        // Equal ends are allowed and give a fixed figure, while [3, 1] is refused. Callers can
        // therefore rely on from <= to, and need to check only `from` where they want a lower
        // bound, as spawn and damage do.
        if (r.from > r.to) fail(where, "goes from " + std::to_string(r.from) + " down to " + std::to_string(r.to));
        return r;
    }
    template <typename Enum>
    Enum word(std::string_view key, std::initializer_list<std::pair<std::string_view, Enum>> words) const
    {
        // The words are tried in the order given. Those passed over are gathered as it goes, so
        // when none fits the message lists all of them.
        const std::string given = text(key);
        std::string known;
        for (const auto& [name, value] : words) {
            if (name == given) return value;
            known += (known.empty() ? "" : ", ") + std::string(name);
        }
        fail(field(key), "says \"" + given + "\", which the game cannot play (it knows " + known + ")");
    }

private:
    const json& object_;
    std::string file_;
    std::string path_;
};

json readJson(const std::filesystem::path& file)
{
    // Opened as binary so that the byte named in a parse fault is counted in the file as it lies
    // on disk, with no line ends translated.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.view());
    } catch (const json::parse_error& e) {
        throw SceneError(file.string() + ": not JSON at byte " + std::to_string(e.byte));
    }
}

// The record files of one folder, in name order so every machine reads them alike. A folder that
// is not there holds none (a scene of its own, in a test or a tool, needs no kinds).
std::vector<std::filesystem::path> recordFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // A folder that cannot be opened gives an iterator already at its end, so the loop above finds
    // nothing and only the error code tells this from an empty folder.
    if (ec) throw SceneError(folder.string() + ": cannot be listed (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    return files;
}

// The id is the file's own name, so the file of a saved id is found and no two records share one.
std::string idOf(const Fields& f, const std::filesystem::path& file)
{
    std::string id = f.text("id");
    // The stem is the name without its extension, so "ember.json" has to hold the id "ember".
    if (id != file.stem().string())
        f.fail("id", "says \"" + id + "\" but the file is named " + file.filename().string());
    return id;
}

// Left out, a resistance is 100, the same as the default in EnemyKind; given, it has to be at
// least 1, which keeps zero out.
int resistance(const Fields& r, std::string_view key) { return r.has(key) ? r.number(key, 1) : 100; }

CardKind readCard(const std::filesystem::path& file)
{
    // Kept in a variable of its own because Fields only refers to it; the parsed record has to
    // live until the last field is read. The other readers do the same.
    const json record = readJson(file);
    const Fields f(record, file.string(), "",
                   {"id", "name", "look", "type", "cost", "chance", "target", "resisted by", "effects"});
    CardKind k;
    k.id = idOf(f, file);
    k.name = f.text("name");
    k.look = f.text("look");
    k.type = f.text("type");
    k.cost = f.number("cost", 0);
    k.chance = f.number("chance", 0);
    // Read before the effects, as each of them is checked against the target.
    k.target = f.word<CardTarget>(
        "target", {{"enemy", CardTarget::Enemy}, {"all enemies", CardTarget::AllEnemies}, {"self", CardTarget::Self}});
    // Without this field the card keeps Element::None; there is no word for it.
    if (f.has("resisted by"))
        k.resistedBy = f.word<Element>(
            "resisted by",
            {{"fire", Element::Fire}, {"water", Element::Water}, {"poison", Element::Poison}, {"wind", Element::Wind}});
    const json& effects = f.at("effects");
    if (!effects.is_array() || effects.empty()) f.fail("effects", "must be a list of at least one effect");
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const Fields e(effects[i], f.file(), "effects[" + std::to_string(i) + "]", {"effect", "roll", "supercharged"});
        CardEffectFigures figures{e.word<CardEffect>("effect", {{"damage", CardEffect::Damage},
                                                                {"fire", CardEffect::Fire},
                                                                {"poison", CardEffect::Poison},
                                                                {"shield", CardEffect::Shield},
                                                                {"heal", CardEffect::Heal},
                                                                {"will", CardEffect::Will}}),
                                  e.roll("roll"), e.roll("supercharged")};
        const bool onEnemies = figures.effect == CardEffect::Damage || figures.effect == CardEffect::Fire ||
                               figures.effect == CardEffect::Poison;
        // Equal means a mismatch, both ways round. Damage on a "self" card compares true with true
        // and fails, and a shield on an "enemy" card compares false with false and fails; damage
        // on an "enemy" card compares true with false and passes.
        if (onEnemies == (k.target == CardTarget::Self))
            e.fail(e.field("effect"), onEnemies ? "needs an enemy, but the card's target is \"self\""
                                                : "is the player's own, but the card's target is an enemy");
        if (figures.effect == CardEffect::Fire || figures.effect == CardEffect::Poison)
            if (k.target == CardTarget::AllEnemies) e.fail(e.field("effect"), "is played on one enemy only");
        // Looks at the effects taken so far, before this one is added. CardKind::figures() returns
        // the first match, so a second entry for the same effect would not be found by it.
        if (k.has(figures.effect)) e.fail(e.field("effect"), "is given twice");
        k.effects.push_back(figures);
    }
    return k;
}

// A move row: its word decides which rolls and lines it must give, and nothing else is taken.
MoveRow readMove(const Fields& owner, const json& object, const std::string& path, bool tabled)
{
    // These checks are made by hand because Fields needs its list of known fields at once, and
    // that list depends on the move's word.
    if (!object.is_object()) owner.fail(path, "is not an object");
    if (!object.contains("move") || !object["move"].is_string()) owner.fail(path + ".move", "must be a move's name");
    MoveRow row;
    row.move = object["move"].get<std::string>();
    // Null for a word outside the vocabulary. Otherwise it names the rolls and lines the move
    // takes.
    const MoveWord* word = findMoveWord(row.move);
    if (!word) {
        std::string known;
        for (const MoveWord& w : moveWords()) known += (known.empty() ? "" : ", ") + std::string(w.word);
        owner.fail(path + ".move", "says \"" + row.move + "\", which the game cannot play (it knows " + known + ")");
    }
    std::vector<std::string_view> known{"name", "move"};
    // Only a row of the table has a draw. The charged move is played without one, so "draw" is an
    // unknown field there and from and to stay 0.
    if (tabled) known.push_back("draw");
    known.insert(known.end(), word->rolls.begin(), word->rolls.end());
    known.insert(known.end(), word->lines.begin(), word->lines.end());
    const Fields f(object, owner.file(), path, known, "is not a parameter of the move \"" + row.move + "\"");
    row.name = f.text("name");
    if (tabled) {
        const Roll draw = f.roll("draw");
        row.from = draw.from;
        row.to = draw.to;
    }
    // Every roll and line the word lists is required, so MoveRow::roll() and line(), which throw
    // on a missing key, find each key that the word names.
    for (std::string_view key : word->rolls) row.rolls[std::string(key)] = f.roll(key);
    for (std::string_view key : word->lines) row.lines[std::string(key)] = f.text(key);
    return row;
}

EnemyKind readEnemy(const std::filesystem::path& file)
{
    const json record = readJson(file);
    const Fields f(record, file.string(), "",
                   {"id", "name", "look", "health", "base xp", "resistances", "boss", "spawn", "draw", "moves",
                    "when charged", "feeds on poison"});
    // Starts from the defaults in EnemyKind; an optional field that is left out keeps its default.
    EnemyKind k;
    k.id = idOf(f, file);
    k.name = f.text("name");
    k.look = f.text("look");
    k.health = f.number("health", 1);
    k.baseXP = f.number("base xp", 0);
    if (f.has("resistances")) {
        const Fields r(f.at("resistances"), f.file(), "resistances", {"fire", "water", "poison", "wind"});
        k.fireResistance = resistance(r, "fire");
        k.waterResistance = resistance(r, "water");
        k.poisonResistance = resistance(r, "poison");
        k.windResistance = resistance(r, "wind");
    }
    if (f.has("boss")) {
        if (!f.at("boss").is_boolean()) f.fail("boss", "must be true or false");
        k.boss = f.at("boss").get<bool>();
    }
    if (f.has("feeds on poison")) {
        if (!f.at("feeds on poison").is_boolean()) f.fail("feeds on poison", "must be true or false");
        k.feedsOnPoison = f.at("feeds on poison").get<bool>();
    }
    if (f.has("spawn")) {
        k.spawn = f.roll("spawn");
        // Draws count from 1. Whether the range also fits those of the other enemies can be told
        // only once all are read, in load().
        if (k.spawn->from < 1) f.fail("spawn", "must start at 1 or more");
    }
    if (f.has("draw")) k.draw = f.word<MoveDraw>("draw", {{"even", MoveDraw::Even}, {"mending", MoveDraw::Mending}});
    if (f.has("moves")) {
        const json& moves = f.at("moves");
        if (!moves.is_array()) f.fail("moves", "must be a list");
        // The draw at which the next row has to start. Rows [1, 3] and [4, 4] move it from 1 to 4
        // and then to 5; a third row [6, 8] would leave out 5 and is refused.
        int next = 1;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const std::string path = "moves[" + std::to_string(i) + "]";
            MoveRow row = readMove(f, moves[i], path, true);
            // The rows share out the draws 1, 2, ... with no gap and no overlap.
            if (row.from != next) f.fail(path + ".draw", "must start at " + std::to_string(next));
            next = row.to + 1;
            k.moves.push_back(std::move(row));
        }
    }
    // The rows are already known to run on from 1 without a gap, so looking at the last end is
    // enough to know they cover exactly 1 to 17.
    if (k.draw == MoveDraw::Mending && (k.moves.empty() || k.moves.back().to != 17))
        f.fail("draw", "\"mending\" draws 1 to 17, so the moves must share out exactly those");
    if (f.has("when charged")) k.charged = readMove(f, f.at("when charged"), "when charged", false);
    return k;
}

CrossbowKind readCrossbow(const std::filesystem::path& file)
{
    const json record = readJson(file);
    const Fields f(record, file.string(), "", {"id", "name", "shots", "damage", "also hits", "status", "hit sound"});
    CrossbowKind k;
    k.id = idOf(f, file);
    k.name = f.text("name");
    k.shots = f.number("shots", 1);
    k.damage = f.roll("damage");
    // The roll's lower end is never above its upper end, so this one check keeps the whole range
    // from going below 0.
    if (k.damage.from < 0) f.fail("damage", "cannot heal: it must be 0 or more");
    // One word is known, so leaving the field out is the way to say no; another text is a fault.
    if (f.has("also hits")) k.alsoHitsRandom = f.word<bool>("also hits", {{"a random enemy", true}});
    if (f.has("status")) {
        const Fields s(f.at("status"), f.file(), "status", {"effect", "up to"});
        k.status = BoltStatus{s.word<BoltStatus::Effect>("effect", {{"fire", BoltStatus::Effect::Fire},
                                                                    {"poison", BoltStatus::Effect::Poison}}),
                              s.number("up to", 0)};
    }
    if (f.has("hit sound")) {
        if (!f.at("hit sound").is_boolean()) f.fail("hit sound", "must be true or false");
        k.hitSound = f.at("hit sound").get<bool>();
    }
    return k;
}

ItemKind readItem(const std::filesystem::path& file)
{
    const json record = readJson(file);
    const Fields f(record, file.string(), "", {"id", "name", "effect", "amount"});
    ItemKind k;
    k.id = idOf(f, file);
    k.name = f.text("name");
    k.effect = f.word<ItemEffect>("effect", {{"heal", ItemEffect::Heal},
                                             {"will", ItemEffect::Will},
                                             {"shield", ItemEffect::Shield},
                                             {"cleanse", ItemEffect::Cleanse}});
    // Three of the effects need an amount of at least 1. A cleanse keeps the default 0, and giving
    // it an amount, even 0, is a fault.
    if (k.effect != ItemEffect::Cleanse) k.amount = f.number("amount", 1);
    else if (f.has("amount")) f.fail("amount", "is not a figure of \"cleanse\", which cures all");
    return k;
}

// An item a table names must have its record, so a misspelt id stops the load instead of a find or
// a sale that silently does nothing.
std::string itemOf(const Fields& f, std::string_view key, const std::vector<ItemKind>& items)
{
    std::string id = f.text(key);
    // The item list has to be filled before this is called; with an empty one every id would be
    // refused.
    if (std::none_of(items.begin(), items.end(), [&id](const ItemKind& k) { return k.id == id; }))
        f.fail(f.field(key), "says \"" + id + "\", which has no record in items/");
    return id;
}

// A table file that is not there holds nothing, as a kinds folder that is not there does.
bool tableThere(const std::filesystem::path& file)
{
    std::error_code ec;
    // With the error code passed in, a look that fails gives false and does not throw, so such a
    // file counts as not there.
    return std::filesystem::exists(file, ec);
}

LootTable readLoot(const std::filesystem::path& file, const std::vector<ItemKind>& items)
{
    LootTable table;
    if (!tableThere(file)) return table;
    const json record = readJson(file);
    const Fields f(record, file.string(), "", {"one in", "finds"});
    table.oneIn = f.number("one in", 1);
    const json& finds = f.at("finds");
    if (!finds.is_array() || finds.empty()) f.fail("finds", "must be a list of at least one find");
    // Counts as it does for the enemies' moves: after a row [1, 5] the next has to start at 6.
    int next = 1;
    for (std::size_t i = 0; i < finds.size(); ++i) {
        const std::string path = "finds[" + std::to_string(i) + "]";
        // A first pass that accepts the fields of every sort of find, just to learn which sort
        // this is. The second reader below then allows only the fields of that sort: a bolts row
        // with an "item" gets past this one and is refused there.
        const Fields probe(finds[i], f.file(), path, {"draw", "find", "roll", "item"});
        LootRow row;
        row.find = probe.word<LootFind>("find", {{"coins", LootFind::Coins},
                                                 {"bolts", LootFind::Bolts},
                                                 {"item", LootFind::Item}});
        // Each find takes exactly what it gives: a roll for coins and bolts, an item's id for an item.
        const bool isItem = row.find == LootFind::Item;
        const Fields r(finds[i], f.file(), path,
                       isItem ? std::vector<std::string_view>{"draw", "find", "item"}
                              : std::vector<std::string_view>{"draw", "find", "roll"},
                       isItem ? "is not a figure of an item find" : "is not a figure of a coins or bolts find");
        const Roll draw = r.roll("draw");
        // The rows share out the draws 1, 2, ... with no gap and no overlap.
        if (draw.from != next) r.fail(r.field("draw"), "must start at " + std::to_string(next));
        next = draw.to + 1;
        row.from = draw.from;
        row.to = draw.to;
        // Only the member that belongs to the find is filled; the other keeps its default.
        if (isItem) row.item = itemOf(r, "item", items);
        else row.roll = r.roll("roll");
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<Restorative> readShop(const std::filesystem::path& file, const std::vector<ItemKind>& items)
{
    std::vector<Restorative> sold;
    if (!tableThere(file)) return sold;
    const json record = readJson(file);
    const Fields f(record, file.string(), "", {"restoratives"});
    const json& list = f.at("restoratives");
    // Unlike the finds of the loot table, this list may be empty: the shop then sells no
    // restoratives.
    if (!list.is_array()) f.fail("restoratives", "must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Fields r(list[i], f.file(), "restoratives[" + std::to_string(i) + "]", {"type", "item"});
        Restorative one{r.text("type"), itemOf(r, "item", items)};
        // Types have to differ because restorative() looks a good up by type and returns the first
        // match. Two types may still name the same item.
        for (const Restorative& before : sold)
            if (before.type == one.type) r.fail(r.field("type"), "says \"" + one.type + "\" a second time");
        sold.push_back(std::move(one));
    }
    return sold;
}

// The reader is passed as a plain function, one for each kind. The kinds come out in the order of
// their file names, which the lookups then follow.
template <typename Kind>
std::vector<Kind> readFolder(const std::filesystem::path& folder, Kind (*read)(const std::filesystem::path&))
{
    std::vector<Kind> kinds;
    for (const auto& file : recordFiles(folder)) kinds.push_back(read(file));
    return kinds;
}

}  // namespace

// Puts the library together and throws on the first fault, so a caller gets either a complete
// library or none. It is returned as const, which keeps the pointers given out by the lookups good
// for as long as the library lives.
std::shared_ptr<const KindLibrary> KindLibrary::load(const std::filesystem::path& directory)
{
    auto library = std::make_shared<KindLibrary>();
    library->cards_ = readFolder<CardKind>(directory / "cards", readCard);
    library->enemies_ = readFolder<EnemyKind>(directory / "enemies", readEnemy);
    library->crossbows_ = readFolder<CrossbowKind>(directory / "crossbows", readCrossbow);
    // Has to come before the loot and the shop, which check their item ids against this list.
    library->items_ = readFolder<ItemKind>(directory / "items", readItem);
    library->loot_ = readLoot(directory / "loot.json", library->items_);
    library->restoratives_ = readShop(directory / "shop.json", library->items_);

    // The spawn ranges share out the draws 1 to N, so every draw places exactly one kind.
    std::vector<const EnemyKind*> spawned;
    // Bosses and others without a spawn range take no part. The pointers stay good because
    // enemies_ is not changed any more.
    for (const EnemyKind& k : library->enemies_)
        if (k.spawn) spawned.push_back(&k);
    // The records came in name order; sorted by their start, each range can be checked against the
    // one before it alone.
    std::sort(spawned.begin(), spawned.end(), [](auto* a, auto* b) { return a->spawn->from < b->spawn->from; });
    int next = 1;
    for (const EnemyKind* k : spawned) {
        // Catches gaps and overlaps alike: after [1, 4] the next has to start at 5, so both [4, 6]
        // and [6, 8] are refused.
        if (k->spawn->from != next)
            throw SceneError((directory / "enemies" / (k->id + ".json")).string() + ": field 'spawn' must start at " +
                             std::to_string(next) + ", where the kind before it ends");
        next = k->spawn->to + 1;
    }
    // The last draw that places a kind: ranges [1, 4] and [5, 5] leave `next` at 6 and give 5.
    // With no spawn ranges it is 0.
    library->spawnDraws_ = next - 1;
    return library;
}

const CardKind* KindLibrary::card(std::string_view id) const
{
    // A walk through the list, as in the lookups below; the result belongs to the library and is
    // not for the caller to free.
    for (const CardKind& k : cards_)
        if (k.id == id) return &k;
    return nullptr;
}

const EnemyKind* KindLibrary::enemy(std::string_view id) const
{
    for (const EnemyKind& k : enemies_)
        if (k.id == id) return &k;
    return nullptr;
}

const CrossbowKind* KindLibrary::crossbow(std::string_view id) const
{
    for (const CrossbowKind& k : crossbows_)
        if (k.id == id) return &k;
    return nullptr;
}

const ItemKind* KindLibrary::item(std::string_view id) const
{
    for (const ItemKind& k : items_)
        if (k.id == id) return &k;
    return nullptr;
}

const Restorative* KindLibrary::restorative(std::string_view type) const
{
    // At most one entry can match, since readShop() refuses a type given twice.
    for (const Restorative& r : restoratives_)
        if (r.type == type) return &r;
    return nullptr;
}

const EnemyKind* KindLibrary::spawnedBy(int draw) const
{
    // Both ends count as inside. The ranges do not overlap, so the order of the enemies does not
    // matter; a draw below 1 or above spawnDraws_ gives null.
    for (const EnemyKind& k : enemies_)
        if (k.spawn && draw >= k.spawn->from && draw <= k.spawn->to) return &k;
    return nullptr;
}

const EnemyKind* KindLibrary::boss() const
{
    // If several records are marked as boss, the first by file name is returned; if none is, the
    // result is null.
    for (const EnemyKind& k : enemies_)
        if (k.boss) return &k;
    return nullptr;
}

}  // namespace mh
