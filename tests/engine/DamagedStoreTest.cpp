#include "platform/PreferencesFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace mh {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Files next to `file` whose names start with `prefix`.
std::vector<fs::path> siblingsStartingWith(const fs::path& file, const std::string& prefix)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
}

const PrefMap kSavedRun = {{"BETA_Highscore", std::int32_t{37}}, {"BETA_SaveData", std::string("Floor 12")},
                           {"EasyMode", 0.5f}};

std::string randomBytes()
{
    std::mt19937 engine(9);
    std::string bytes(300, '\0');
    for (char& c : bytes) c = static_cast<char>(engine() & 0xff);
    return bytes;
}

struct DamageCase {
    const char* name;
    std::optional<std::string> main;    // the preferences file, or none
    std::optional<std::string> backup;  // its last good copy, or none
    bool restored;                      // the game starts from the last good copy
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<DamageCase> damageCases()
{
    const std::string good = serializePreferences(kSavedRun);
    const std::string damaged = "{\"murkhollow-preferences\": 1, \"keys\": {\"BETA_Highscore\": {\"int\": 9}";
    return {
        {"Truncated", good.substr(0, good.size() / 2), std::nullopt, false},
        {"RandomBytes", randomBytes(), std::nullopt, false},
        {"WrongType", "{\"murkhollow-preferences\": 1, \"keys\": {\"BETA_Highscore\": {\"int\": \"seven\"}}}",
         std::nullopt, false},
        {"MissingWithLastGoodCopy", std::nullopt, good, true},
        {"TruncatedWithLastGoodCopy", good.substr(0, good.size() - 3), good, true},
        {"LastGoodCopyDamagedToo", damaged, damaged + "]", false},
        {"MissingWithDamagedLastGoodCopy", std::nullopt, randomBytes(), false},
    };
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {
protected:
    // Starts the real game on the store and returns its exit code; stderr goes to `err`.
    int startGame(std::string& err)
    {
        const fs::path errFile = dir_ / "stderr.txt";
        const std::string command = std::string("'") + MURKHOLLOW_BINARY + "' --headless --frames 2 --prefs '" +
                                    file_.string() + "' > /dev/null 2> '" + errFile.string() + "'";
        int status = std::system(command.c_str());
        err = test::TempDir::read(errFile);
        fs::remove(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir dir_;
    fs::path file_ = dir_ / "preferences.json";
};

TEST_P(DamagedStore, GameStartsWithOneLineAndKeepsWhatWasDamaged)
{
    const DamageCase& c = GetParam();
    FilePreferences owner(file_);
    if (c.main) dir_.write(file_.filename().string(), *c.main);
    if (c.backup) dir_.write(owner.backupFile().filename().string(), *c.backup);

    std::string err;
    ASSERT_EQ(startGame(err), 0) << err;
    auto said = lines(err);
    ASSERT_EQ(said.size(), 1u) << err;
    EXPECT_EQ(said[0].rfind("murkhollow: preferences file " + file_.string() + " ", 0), 0u) << said[0];

    // Every damaged byte is still on disk, under a name of its own.
    auto kept = siblingsStartingWith(file_, "preferences.json.damaged-");
    if (c.main) {
        bool found = false;
        for (const auto& k : kept) found = found || test::TempDir::read(k) == *c.main;
        EXPECT_TRUE(found) << "the damaged file was not kept";
    }
    if (c.backup && !c.restored) {
        auto keptBackups = siblingsStartingWith(file_, "preferences.json.last-good.damaged-");
        ASSERT_EQ(keptBackups.size(), 1u);
        EXPECT_EQ(test::TempDir::read(keptBackups[0]), *c.backup);
    }

    if (c.restored) {
        PrefMap values;
        std::string error;
        ASSERT_TRUE(parsePreferences(test::TempDir::read(file_), values, error)) << error;
        EXPECT_EQ(values, kSavedRun);
        // The store is whole again: the next start has nothing to report.
        ASSERT_EQ(startGame(err), 0);
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find("starting with empty preferences"), std::string::npos) << err;
    }
}

// A byte order mark before the text (an editor's) is no damage: one line says so, the store is
// read, and the next save leaves the mark out, so the start after it says nothing.
TEST_F(DamagedStore, AByteOrderMarkIsReadWithANoteAndLeftOut)
{
    dir_.write(file_.filename().string(), "\xEF\xBB\xBF" + serializePreferences(kSavedRun));
    std::string err;
    ASSERT_EQ(startGame(err), 0) << err;
    ASSERT_EQ(lines(err).size(), 1u) << err;
    EXPECT_NE(err.find("preferences file " + file_.string() + " begins with a UTF-8 byte order mark; read without it"),
              std::string::npos)
        << err;
    EXPECT_TRUE(siblingsStartingWith(file_, "preferences.json.damaged-").empty()) << "taken for damage";
    const std::string after = test::TempDir::read(file_);
    EXPECT_NE(after.rfind("{", 0), std::string::npos) << "the mark is left out";
    PrefMap values;
    std::string error;
    ASSERT_TRUE(parsePreferences(after, values, error)) << error;
    EXPECT_EQ(values.at("BETA_Highscore"), kSavedRun.at("BETA_Highscore"));
    ASSERT_EQ(startGame(err), 0);
    EXPECT_EQ(err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Our own writer puts the largest float down as 3.4028235e+38, which as a double lies just above it:
// the reader must take it back rather than call the file damaged.
TEST(PreferencesText, ExtremeValuesComeBackAsWritten)
{
    const PrefMap extremes = {{"Largest", std::numeric_limits<float>::max()},
                              {"Lowest", std::numeric_limits<float>::lowest()},
                              {"Tiny", std::numeric_limits<float>::denorm_min()}};
    PrefMap read;
    std::string error;
    ASSERT_TRUE(parsePreferences(serializePreferences(extremes), read, error)) << error;
    EXPECT_EQ(read, extremes);
    EXPECT_FALSE(parsePreferences(R"({"murkhollow-preferences": 1, "keys": {"A": {"float": 3.5e38}}})", read, error));
}

}  // namespace
}  // namespace mh
