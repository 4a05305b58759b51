/*
 * Drives the preferences stores through typed reads and writes, change tracking, saving, loading
 * and recovery from damaged files. The in-memory tests replay lists of Change values on a store
 * and on a plain map, then compare the two after each step. The on-disk tests share a fixture with
 * a temporary directory. They write through one FilePreferences and read the result back through
 * another or by parsing the file, so an answer cannot come from the first store's memory. Damage
 * is put in by overwriting the file directly between two stores.
 */
#include "platform/PreferencesFile.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace mh {
namespace {

// The temporary files a flush leaves beside the store: none, once it is done.
int temporaryFilesBeside(const std::filesystem::path& file)
{
    int n = 0;
    // The comparison adds 1 for each name that contains ".tmp" anywhere, so a temporary name with
    // something after the suffix counts too. The iterator throws if the parent folder does not
    // exist, so call this after a flush has succeeded.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        n += entry.path().filename().string().find(".tmp") != std::string::npos;
    return n;
}

TEST(PreferencesStore, TypedKeysAndMissingOrMistypedReadsGiveZeroValues)
{
    MemoryPreferences prefs;
    // A missing key and a stored zero read alike through the getters. hasKey is what tells them
    // apart.
    EXPECT_FALSE(prefs.hasKey("BETA_Highscore"));
    EXPECT_EQ(prefs.getInt("BETA_Highscore"), 0);
    EXPECT_EQ(prefs.getFloat("BETA_BabyMode"), 0.0f);
    EXPECT_EQ(prefs.getString("BETA_SaveData"), "");

    prefs.setInt("Floors", -42);
    prefs.setFloat("Easy", 0.75f);
    prefs.setString("Card0", "Poison Stab");
    EXPECT_TRUE(prefs.hasKey("Floors"));
    EXPECT_EQ(prefs.getInt("Floors"), -42);
    EXPECT_EQ(prefs.getFloat("Easy"), 0.75f);
    EXPECT_EQ(prefs.getString("Card0"), "Poison Stab");
    // A key read as another type than it holds reads as that type's zero.
    EXPECT_EQ(prefs.getFloat("Floors"), 0.0f);
    EXPECT_EQ(prefs.getInt("Card0"), 0);
    EXPECT_EQ(prefs.getString("Easy"), "");
    // Setting a key again may change its type.
    prefs.setString("Floors", "ten");
    EXPECT_EQ(prefs.getInt("Floors"), 0);
    EXPECT_EQ(prefs.getString("Floors"), "ten");
    // Keys are exact: no case folding.
    EXPECT_FALSE(prefs.hasKey("floors"));
    prefs.deleteKey("Floors");
    EXPECT_FALSE(prefs.hasKey("Floors"));
}

TEST(PreferencesStore, DirtyOnlyWhenAValueChanges)
{
    // The steps build on each other: the flush clears the flag, and the later checks depend on
    // starting from that clean state.
    MemoryPreferences prefs;
    EXPECT_FALSE(prefs.dirty());
    prefs.setInt("A", 1);
    EXPECT_TRUE(prefs.dirty());
    ASSERT_TRUE(prefs.flush());
    EXPECT_FALSE(prefs.dirty());
    prefs.setInt("A", 1);
    EXPECT_FALSE(prefs.dirty()) << "the same value again is no change";
    prefs.deleteKey("Missing");
    EXPECT_FALSE(prefs.dirty());
    // 1 and 1.0f are equal as numbers but are different alternatives of the value, so a comparison
    // that looked at the number alone would miss this change.
    prefs.setFloat("A", 1.0f);
    EXPECT_TRUE(prefs.dirty()) << "the same number under another type is a change";
}

// One change to the store, made to the store and to a plain ordered map side by side. Every key the
// change touched must be among the store's listed changes.
struct Change {
    enum Kind { Set, Delete, ReplaceWithCopy, ReplaceByMove, ReplaceWithItself } kind;
    std::string key;
    // A Set uses value and the two replacements from a given map use replacement. The other kinds
    // leave both at their defaults, and a replacement of any kind has an empty key.
    PrefValue value{};
    PrefMap replacement{};
};

Change set(std::string key, PrefValue value) { return {Change::Set, std::move(key), std::move(value), {}}; }
Change remove(std::string key) { return {Change::Delete, std::move(key), {}, {}}; }
Change replaceWithCopy(PrefMap values) { return {Change::ReplaceWithCopy, {}, {}, std::move(values)}; }
Change replaceByMove(PrefMap values) { return {Change::ReplaceByMove, {}, {}, std::move(values)}; }
Change replaceWithItself() { return {Change::ReplaceWithItself, {}, {}, {}}; }

// Makes the same change on both sides, so the two must be equal afterwards. A new Kind needs a
// case here that updates plain as well as the store.
void apply(const Change& c, Preferences& prefs, PrefMap& plain)
{
    switch (c.kind) {
    case Change::Set:
        // get_if gives null when the value holds another type, so the chain picks the setter by
        // the stored type. The last branch takes what is left to be a string, and std::get throws
        // if it is not.
        if (auto* i = std::get_if<std::int32_t>(&c.value)) prefs.setInt(c.key, *i);
        else if (auto* f = std::get_if<float>(&c.value)) prefs.setFloat(c.key, *f);
        else prefs.setString(c.key, std::get<std::string>(c.value));
        // insert_or_assign overwrites an existing entry, type included. A plain insert would keep
        // the old value and the two sides would drift apart.
        plain.insert_or_assign(c.key, c.value);
        break;
    case Change::Delete:
        prefs.deleteKey(c.key);
        plain.erase(c.key);
        break;
    case Change::ReplaceWithCopy: prefs.replaceAll(c.replacement), plain = c.replacement; break;
    // The temporary copy gives replaceAll something to move from, while c.replacement stays whole
    // for the assignment to plain.
    case Change::ReplaceByMove: prefs.replaceAll(PrefMap(c.replacement)), plain = c.replacement; break;
    // Handing the store its own values should change nothing, so plain is left as it is. A
    // replaceAll that cleared itself before reading its argument could lose the values here.
    case Change::ReplaceWithItself: prefs.replaceAll(prefs.values()); break;
    }
}

template <typename T>
T readPlain(const PrefMap& plain, std::string_view key)
{
    // The expected answer of a typed read, worked out without the store: a missing key and a value
    // of another type both end as a null pointer and give T{}, which is 0, 0.0f or the empty
    // string.
    auto it = plain.find(key);
    const T* v = it == plain.end() ? nullptr : std::get_if<T>(&it->second);
    return v ? *v : T{};
}

struct ChangeSequence {
    const char* what;
    std::vector<Change> changes;
};

// A hundred keys with the saved run's long shared beginning, set, half of them deleted, and set
// again: the store grows past any first size and its deletions leave gaps among alike keys.
std::vector<Change> manyAlikeKeys()
{
    std::vector<Change> changes;
    for (int i = 0; i < 100; ++i) changes.push_back(set("BETA_EnemyHealth" + std::to_string(i), i));
    // Removes the 50 even numbers, leaving a gap between each pair of remaining keys.
    for (int i = 0; i < 100; i += 2) changes.push_back(remove("BETA_EnemyHealth" + std::to_string(i)));
    // Counts 98, 94, down to 2, so 25 of the deleted keys return with negated values and 75 keys
    // are present.
    for (int i = 98; i >= 0; i -= 4) changes.push_back(set("BETA_EnemyHealth" + std::to_string(i), -i));
    // Takes 1, 4, 7 and so on up to 97, a mix on purpose of cases: 1 was never deleted, 4 is
    // already gone, and 10 was deleted and set again. Of these 33 removals 25 find their key, so
    // 50 keys remain.
    for (int i = 1; i < 100; i += 3) changes.push_back(remove("BETA_EnemyHealth" + std::to_string(i)));
    return changes;
}

// Holds all three value types, and some keys are the beginning of others, such as Card0 and
// Card0Floors, so a lookup that stopped at a shared beginning would answer wrongly.
const PrefMap kSavedRun{
    {"BETA_SaveData", 1}, {"Card0", std::string("Slash")}, {"Card0Floors", 2},  {"Enemy0", std::string("Slime")},
    {"Enemy0_Health", 7}, {"FloorDifficulty", 1.5f},       {"PlayerHealth", 20}};

TEST(PreferencesStore, AnswersAsAPlainOrderedMapAfterEveryChange)
{
    const ChangeSequence sequences[] = {
        {"a key deleted then set again, under another type",
         {set("Floors", 3), remove("Floors"), set("Floors", 2.5f), remove("Floors"), remove("Floors"),
          set("Floors", std::string("three"))}},
        {"keys that differ only in their last letter or their length",
         {set("BETA_EnemyHealth1", 1), set("BETA_EnemyHealth2", 2), set("BETA_EnemyHealth", 0),
          set("BETA_EnemyHealth12", 12), remove("BETA_EnemyHealth2"), set("BETA_EnemyHealth21", 21)}},
        {"the empty key and keys of every short length",
         {set("", 0), set("A", 1), set("AB", 2), set("ABC", 3), set("ABCD", 4), set("ABCDEFG", 7), set("ABCDEFGH", 8),
          set("ABCDEFGHI", 9), remove(""), remove("ABCD")}},
        {"a copy that drops keys, keeps some with new values and brings new ones",
         {set("BETA_SaveData", 1), set("Enemy3", std::string("Troll")), set("Enemy3_Health", 40),
          set("PlayerHealth", 3), set("ZLast", 1), replaceWithCopy(kSavedRun), set("Enemy3", std::string("Ghost")),
          remove("PlayerHealth")}},
        {"a copy over an empty store, then an empty copy over it, then sets",
         {replaceWithCopy(kSavedRun), replaceWithCopy({}), set("Card0", std::string("Bash")), set("BETA_SaveData", 2)}},
        {"the same copy twice, a value's type changed between them",
         {replaceWithCopy(kSavedRun), set("Enemy0_Health", std::string("seven")), replaceWithCopy(kSavedRun)}},
        {"a copy of the store's own values", {replaceWithCopy(kSavedRun), replaceWithItself(), set("Card1", 4)}},
        {"values moved in, then changed one by one",
         {set("Gone", 1), replaceByMove(kSavedRun), remove("Card0"), set("Card0", std::string("Heal")),
          set("Extra", 5)}},
        {"a hundred alike keys, half deleted and some set again", manyAlikeKeys()},
    };
    // Near misses of keys used below: beginnings of real keys, and one number past the last of the
    // hundred.
    const std::vector<std::string> neverSet{"Missing", "BETA_", "BETA_EnemyHealth100", "Enemy"};
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        MemoryPreferences prefs;
        // Asked for before the first change, since each step below reads the list of changed keys.
        prefs.listChanges();
        PrefMap plain;
        std::vector<std::string> keys = neverSet;
        for (const Change& c : sequence.changes) {
            // Every key of the whole sequence is collected up front, so each is also checked
            // before it is set and after it is gone. Replacements add the empty key. Repeats
            // merely repeat a check.
            keys.push_back(c.key);
            for (const auto& entry : c.replacement) keys.push_back(entry.first);
        }
        for (std::size_t step = 0; step < sequence.changes.size(); ++step) {
            const PrefMap before = plain;
            // Empties the list before each change. Otherwise a key listed by an earlier step could
            // hide that this step failed to list it.
            prefs.forgetChanges();
            apply(sequence.changes[step], prefs, plain);
            // An assertion, because once the two sides differ every later step would fail for the
            // same reason.
            ASSERT_EQ(prefs.values(), plain) << "after change " << step;  // the same keys in the same order
            const auto& listed = prefs.changedKeys();
            for (const std::string& key : keys) {
                const auto was = before.find(key);
                const auto is = plain.find(key);
                // The first half is true when the key exists on one side of the change only. If it
                // is false and the key was there before, it is there now too, so the second half
                // can follow both iterators. Going from 3 to no entry is caught by the first half,
                // and from 7 to "seven" by the second.
                const bool changed = (was == before.end()) != (is == plain.end()) ||
                                     (was != before.end() && was->second != is->second);
                // The check goes one way: a changed key must be listed, but a listed key that did
                // not change is accepted, as may happen when a whole map is replaced.
                if (changed) {
                    EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end())
                        << key << " changed unlisted in change " << step;
                }
                EXPECT_EQ(prefs.find(key) != nullptr, plain.count(key) == 1) << key << " after change " << step;
                EXPECT_EQ(prefs.hasKey(key), plain.count(key) == 1) << key << " after change " << step;
                EXPECT_EQ(prefs.getInt(key), readPlain<std::int32_t>(plain, key)) << key << " after change " << step;
                EXPECT_EQ(prefs.getFloat(key), readPlain<float>(plain, key)) << key << " after change " << step;
                EXPECT_EQ(prefs.getString(key), readPlain<std::string>(plain, key)) << key << " after change " << step;
            }
        }
    }
}

// Each test gets its own fixture object and so its own directory. Members are initialised in the
// order they are declared, so dir has to stay above file, which is built from it.
struct PreferencesOnDisk : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path file = dir / "data/murkhollow/preferences.json";

    std::vector<std::filesystem::path> damagedCopies() const
    {
        std::vector<std::filesystem::path> found;
        // The directory is read in no particular order, so callers that expect several copies must
        // sort what they read from them.
        for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(e.path());
        return found;
    }
    // Loads the file as the game does and returns what went to stderr.
    std::string loadInto(FilePreferences& prefs) const
    {
        ::testing::internal::CaptureStderr();
        // The capture spans the load alone, so messages from earlier or later flushes do not enter
        // the returned text. Captures cannot be nested, so do not call this while another is open.
        prefs.load();
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(PreferencesOnDisk, RoundTripKeepsEveryTypeAndValueExactly)
{
    // Besides characters that need escaping, the text contains something shaped like a stored
    // value, which must come back as plain text. The space after \xa9 ends the hex escape.
    const std::string awkward = "quote \" backslash \\ tab \t newline \n unicode \xc3\xa9 {\"int\": 1}";
    {
        FilePreferences prefs(file);
        prefs.load();
        prefs.setInt("Max", std::numeric_limits<std::int32_t>::max());
        prefs.setInt("Min", std::numeric_limits<std::int32_t>::min());
        prefs.setInt("Zero", 0);
        // One third has no exact binary form, so the file must hold enough digits to give back the
        // very same float.
        prefs.setFloat("Third", 1.0f / 3.0f);
        prefs.setFloat("Whole", 2.0f);
        prefs.setFloat("Tiny", 1e-30f);
        prefs.setFloat("Negative", -0.1f);
        prefs.setString("Awkward", awkward);
        prefs.setString("Empty", "");
        ASSERT_TRUE(prefs.flush());
    }
    FilePreferences reread(file);
    EXPECT_EQ(loadInto(reread), "");
    EXPECT_FALSE(reread.dirty());
    // One for each key set above, so the zero and the empty string were stored and not dropped as
    // defaults.
    EXPECT_EQ(reread.values().size(), 9u);
    EXPECT_EQ(reread.getInt("Max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reread.getInt("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(reread.hasKey("Zero"));
    EXPECT_EQ(reread.getFloat("Third"), 1.0f / 3.0f);
    EXPECT_EQ(reread.getFloat("Whole"), 2.0f);
    EXPECT_EQ(reread.getInt("Whole"), 0) << "a float stays a float through the file";
    EXPECT_EQ(reread.getFloat("Tiny"), 1e-30f);
    EXPECT_EQ(reread.getFloat("Negative"), -0.1f);
    EXPECT_EQ(reread.getString("Awkward"), awkward);
    EXPECT_TRUE(reread.hasKey("Empty"));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(PreferencesOnDisk, TheFileIsForItsOwnerOnly)
{
    FilePreferences prefs(file);
    prefs.load();
    prefs.setInt("Floor", 3);
    ASSERT_TRUE(prefs.flush());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. The comparison is exact: read
    // and write for the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(temporaryFilesBeside(file), 0);
}

TEST_F(PreferencesOnDisk, MissingFileStartsEmptyAndSilent)
{
    FilePreferences prefs(file);
    EXPECT_EQ(loadInto(prefs), "");
    EXPECT_TRUE(prefs.values().empty());
    EXPECT_FALSE(prefs.keptDamagedFile());
}

// An empty or relative XDG_DATA_HOME is no setting at all: the XDG rules say to ignore it.
TEST(PreferencesLocation, FollowsAnAbsoluteXdgDataHomeThenHome)
{
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/murkhollow/preferences.json"},
        {"", "/home/player/.local/share/murkhollow/preferences.json"},
        {"data/xdg", "/home/player/.local/share/murkhollow/preferences.json"},
        {"./xdg", "/home/player/.local/share/murkhollow/preferences.json"},
    };
    // Copied into strings because a later setenv may invalidate the pointer that getenv returned.
    // An unset variable and an empty one both become "" here.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        ::setenv("XDG_DATA_HOME", c.xdg, 1);
        // Expected rather than asserted, so a failing case still reaches the lines that restore
        // the environment for the tests that follow.
        EXPECT_EQ(FilePreferences::defaultLocation(), c.expected) << "XDG_DATA_HOME=" << c.xdg;
    }
    if (savedXdg.empty()) ::unsetenv("XDG_DATA_HOME");
    else ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

struct Damage {
    const char* what;
    std::string text;
};

// GoogleTest finds this by the argument's type and prints the label in place of the raw bytes of
// the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

// Some texts are not JSON at all, while others parse well and break a rule of the format, so a
// syntax check alone would let them through. 4294967296 is 2 to the 32nd and would become 0 if cut
// to 32 bits, and 1e300 is far above the largest float, about 3.4e38.
const Damage kDamage[] = {
    {"bad syntax", R"({"murkhollow-preferences": 1, "keys": {"A": {"int": 1},}})"},
    {"truncated", R"({"murkhollow-preferences": 1, "keys": {"A": {"int": 1}, "B": {"str)"},
    {"empty file", ""},
    {"string under int", R"({"murkhollow-preferences": 1, "keys": {"A": {"int": "1"}}})"},
    {"fraction under int", R"({"murkhollow-preferences": 1, "keys": {"A": {"int": 1.5}}})"},
    {"int beyond 32 bits", R"({"murkhollow-preferences": 1, "keys": {"A": {"int": 4294967296}}})"},
    {"float beyond float range", R"({"murkhollow-preferences": 1, "keys": {"A": {"float": 1e300}}})"},
    {"unknown type", R"({"murkhollow-preferences": 1, "keys": {"A": {"bool": true}}})"},
    {"bare value", R"({"murkhollow-preferences": 1, "keys": {"A": 5}})"},
    {"two types", R"({"murkhollow-preferences": 1, "keys": {"A": {"int": 1, "float": 1.0}}})"},
    {"no version", R"({"keys": {}})"},
    {"future version", R"({"murkhollow-preferences": 2, "keys": {}})"},
    {"not an object", R"([1, 2, 3])"},
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class DamagedPreferences : public PreferencesOnDisk, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPreferences, ReportedInOneLineMovedAsideAndTheLastGoodCopyUsed)
{
    // Two flushes: the first state becomes the last good copy when the second is written.
    {
        FilePreferences prefs(file);
        prefs.load();
        prefs.setInt("BETA_Highscore", 7);
        ASSERT_TRUE(prefs.flush());
        prefs.setInt("BETA_Highscore", 8);
        ASSERT_TRUE(prefs.flush());
    }
    // The path is made relative to the temporary directory for write. Only the main file is
    // replaced, so the last good copy still holds 7.
    dir.write(file.lexically_relative(dir.path()).string(), GetParam().text);

    FilePreferences prefs(file);
    std::string err = loadInto(prefs);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    // 7 and not 8 shows that the value came from the last good copy, one flush older than the file
    // that was damaged.
    EXPECT_EQ(prefs.getInt("BETA_Highscore"), 7) << GetParam().what;

    auto kept = damagedCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(test::TempDir::read(kept[0]), GetParam().text) << "the damaged file is kept as it was";
    EXPECT_EQ(prefs.keptDamagedFile(), kept[0]);

    // The restored state is on disk again and reads back cleanly.
    FilePreferences again(file);
    // No flush was called on prefs, so the load itself must have put the restored state back.
    // Silence here means the new file parsed without falling back again.
    EXPECT_EQ(loadInto(again), "");
    EXPECT_EQ(again.getInt("BETA_Highscore"), 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPreferences, ::testing::ValuesIn(kDamage), test::PrintedCaseName{});

TEST_F(PreferencesOnDisk, DamagedFileWithoutAGoodCopyStartsEmptyAndIsNotOverwritten)
{
    // Nothing was flushed before this, so there is no last good copy to fall back on.
    dir.write(file.lexically_relative(dir.path()).string(), "{\"murkhollow-pref");
    FilePreferences prefs(file);
    std::string err = loadInto(prefs);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("empty"), std::string::npos) << err;
    EXPECT_TRUE(prefs.values().empty());
    prefs.setInt("Fresh", 1);
    ASSERT_TRUE(prefs.flush());

    auto kept = damagedCopies();
    // Checked after the flush, so it also shows that writing the fresh state left the damaged text
    // alone.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(test::TempDir::read(kept[0]), "{\"murkhollow-pref");
}

TEST_F(PreferencesOnDisk, EveryDamagedFileKeepsItsOwnCopy)
{
    const std::string texts[] = {"first damage", "second damage", "third damage"};
    for (const auto& text : texts) {
        dir.write(file.lexically_relative(dir.path()).string(), text);
        FilePreferences prefs(file);
        // The returned text is not needed; loading is what moves the file aside and frees its name
        // for the next round. A copy name reused between rounds would lose an earlier text.
        loadInto(prefs);
    }
    std::vector<std::string> kept;
    for (const auto& p : damagedCopies()) kept.push_back(test::TempDir::read(p));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
}

TEST_F(PreferencesOnDisk, AFlushInTheBackgroundEndsWithTheNewestValuesOnDisk)
{
    // Parses the file itself instead of asking a store, so values that are still waiting to be
    // written cannot pass for saved ones.
    auto stored = [&] {
        PrefMap values;
        std::string error;
        EXPECT_TRUE(parsePreferences(test::TempDir::read(file), values, error)) << error;
        return values;
    };
    {
        FilePreferences prefs(file);
        for (int i = 1; i <= 50; ++i) {
            prefs.setInt("Step", i);
            EXPECT_TRUE(prefs.flushSoon());
            // The flag clears when the values are handed over, whether or not the write has
            // finished by then.
            EXPECT_FALSE(prefs.dirty());
        }
        prefs.setString("Last", "flushed in the foreground");
        ASSERT_TRUE(prefs.flush());  // waits for the writer, then writes at once
        // If a write handed over earlier landed after this flush, the file would be missing
        // "Last".
        EXPECT_EQ(stored(), prefs.values());
        prefs.setInt("Step", 51);
        EXPECT_TRUE(prefs.flushSoon());
    }  // going away, the store finishes the write it was handed
    // Read after the closing brace, since the destructor is what guarantees that step 51 has been
    // written.
    EXPECT_EQ(stored(), (PrefMap{{"Step", 51}, {"Last", std::string("flushed in the foreground")}}));
    EXPECT_EQ(temporaryFilesBeside(file), 0);
}

TEST_F(PreferencesOnDisk, AFailingWriteIsReportedOnceAndTheValuesStayPending)
{
    // A directory where the file should be: every write fails.
    std::filesystem::create_directories(file);
    FilePreferences prefs(file);
    prefs.setInt("A", 1);
    ::testing::internal::CaptureStderr();
    // Expectations are used up to the end of the capture, so a failure cannot leave the test with
    // stderr still redirected.
    EXPECT_FALSE(prefs.flush());
    EXPECT_FALSE(prefs.flush());
    EXPECT_FALSE(prefs.flush());
    std::string err = ::testing::internal::GetCapturedStderr();
    // Three failed flushes give one line, so a game that keeps flushing to a bad disk does not
    // flood the log.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.getInt("A"), 1);
}

}  // namespace
}  // namespace mh
