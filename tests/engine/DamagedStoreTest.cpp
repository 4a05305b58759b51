#include "platform/PreferencesFile.h"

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

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void writeAll(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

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
        {"FloatOutOfRange", "{\"murkhollow-preferences\": 1, \"keys\": {\"EasyMode\": {\"float\": 1e39}}}",
         std::nullopt, false},
        {"Empty", "", std::nullopt, false},
        {"Missing", std::nullopt, std::nullopt, false},
        {"MissingWithLastGoodCopy", std::nullopt, good, true},
        {"TruncatedWithLastGoodCopy", good.substr(0, good.size() - 3), good, true},
        {"LastGoodCopyDamagedToo", damaged, damaged + "]", false},
    };
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "murkhollow-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "preferences.json";
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Starts the real game on the store and returns its exit code; stderr goes to `err`.
    int startGame(std::string& err)
    {
        const fs::path errFile = dir_ / "stderr.txt";
        const std::string command = std::string("'") + MURKHOLLOW_BINARY + "' --headless --frames 2 --prefs '" +
                                    file_.string() + "' > /dev/null 2> '" + errFile.string() + "'";
        int status = std::system(command.c_str());
        err = readAll(errFile);
        fs::remove(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_P(DamagedStore, GameStartsWithOneLineAndKeepsWhatWasDamaged)
{
    const DamageCase& c = GetParam();
    FilePreferences owner(file_);
    if (c.main) writeAll(file_, *c.main);
    if (c.backup) writeAll(owner.backupFile(), *c.backup);

    std::string err;
    ASSERT_EQ(startGame(err), 0) << err;
    auto said = lines(err);
    ASSERT_EQ(said.size(), 1u) << err;
    EXPECT_EQ(said[0].rfind("murkhollow: preferences file " + file_.string() + " ", 0), 0u) << said[0];

    // Every damaged byte is still on disk, under a name of its own.
    auto kept = siblingsStartingWith(file_, "preferences.json.damaged-");
    if (c.main) {
        bool found = false;
        for (const auto& k : kept) found = found || readAll(k) == *c.main;
        EXPECT_TRUE(found) << "the damaged file was not kept";
    }
    if (c.backup && !c.restored) {
        auto keptBackups = siblingsStartingWith(file_, "preferences.json.last-good.damaged-");
        ASSERT_EQ(keptBackups.size(), 1u);
        EXPECT_EQ(readAll(keptBackups[0]), *c.backup);
    }

    if (c.restored) {
        PrefMap values;
        std::string error;
        ASSERT_TRUE(parsePreferences(readAll(file_), values, error)) << error;
        EXPECT_EQ(values, kSavedRun);
        // The store is whole again: the next start has nothing to report.
        ASSERT_EQ(startGame(err), 0);
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find("starting with empty preferences"), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged file kept earlier is never replaced by the next one damaged in the same second.
TEST_F(DamagedStore, KeptFilesNeverOverwriteEachOther)
{
    std::string err;
    for (const char* text : {"first damage", "second damage", "third damage"}) {
        writeAll(file_, text);
        ASSERT_EQ(startGame(err), 0) << err;
    }
    std::vector<std::string> keptTexts;
    for (const auto& k : siblingsStartingWith(file_, "preferences.json.damaged-")) keptTexts.push_back(readAll(k));
    std::sort(keptTexts.begin(), keptTexts.end());
    EXPECT_EQ(keptTexts, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
}

TEST(PreferencesText, ReadsEveryTypeAndRefusesFloatsBeyondThirtyTwoBits)
{
    const PrefMap extremes = {{"Low", std::numeric_limits<std::int32_t>::min()},
                              {"High", std::numeric_limits<std::int32_t>::max()},
                              {"Largest", std::numeric_limits<float>::max()},
                              {"Tiny", std::numeric_limits<float>::denorm_min()},
                              {"Name", std::string("Sl\xc3\xa9rtch \"the\" \\ boss")}};
    PrefMap read;
    std::string error;
    ASSERT_TRUE(parsePreferences(serializePreferences(extremes), read, error)) << error;
    EXPECT_EQ(read, extremes);

    // Read as infinity, such a value would be written back as 0.0: the file is refused instead.
    PrefMap untouched = {{"Kept", std::int32_t{1}}};
    EXPECT_FALSE(parsePreferences(R"({"murkhollow-preferences": 1, "keys": {"Gold": {"float": -1e39}}})",
                                  untouched, error));
    EXPECT_NE(error.find("\"Gold\""), std::string::npos) << error;
    EXPECT_EQ(untouched, (PrefMap{{"Kept", std::int32_t{1}}}));
}

}  // namespace
}  // namespace mh
