#include "app/PrefsCommand.h"

#include "app/OpenStore.h"
#include "platform/NumberText.h"
#include "platform/Printable.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace mh {

namespace {
// `get` prints a string as it is stored, for scripts; `list` escapes it, so a value holding a
// line break or a terminal control sequence stays on its own line and cannot drive the terminal.
void printValue(std::ostream& out, const PrefValue& v, bool escaped)
{
    if (auto* i = std::get_if<std::int32_t>(&v)) out << "int\t" << *i;
    else if (auto* f = std::get_if<float>(&v)) out << "float\t" << *f;
    else if (escaped) out << "string\t" << printable(std::get<std::string>(v), std::string::npos);
    else out << "string\t" << std::get<std::string>(v);
}

const char* typeName(const PrefValue& v)
{
    if (std::holds_alternative<std::int32_t>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "string";
}

std::string withArticle(const std::string& type) { return (type == "int" ? "an " : "a ") + type; }

// Both read the store as the last flush left it, and leave nothing behind.
int listOrGet(const std::vector<std::string>& args, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err)
{
    StoreLoaded loaded = StoreLoaded::Fresh;
    const auto prefs = readStore(file, loaded);
    if (loaded == StoreLoaded::Fresh) {
        err << "murkhollow: there is no preferences file " << printable(file.string(), 400)
            << " (nothing was saved there yet)\n";
        return 1;
    }
    if (args[0] == "list") {
        for (const auto& [key, value] : prefs->values()) {
            out << printable(key, std::string::npos) << '\t';
            printValue(out, value, true);
            out << '\n';
        }
        return 0;
    }
    auto it = prefs->values().find(args[1]);
    if (it == prefs->values().end()) {
        err << "murkhollow: no key '" << printable(args[1]) << "' in " << printable(file.string(), 400) << "\n";
        return 1;
    }
    printValue(out, it->second, false);
    out << '\n';
    return 0;
}

constexpr const char* kUsage = "usage: murkhollow prefs list|get KEY|set KEY int|float|string VALUE [--change-type]|"
                               "delete KEY [--prefs PATH]\n";

// The store keeps JSON text, which holds only UTF-8: a word that is not is refused before the store
// is touched.
bool allValidUtf8(const std::vector<std::string>& args, std::ostream& err)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!isValidUtf8(args[i])) {
            err << "murkhollow: '" << printable(args[i]) << "' is not valid UTF-8; the store is unchanged\n";
            return false;
        }
    }
    return true;
}

bool knownCommand(const std::vector<std::string>& args, bool changeType)
{
    const std::string& verb = args[0];
    return (verb == "list" && args.size() == 1) || ((verb == "get" || verb == "delete") && args.size() == 2) ||
           (verb == "set" && (args.size() == 4 || changeType));
}

// `text` read as a value of `type`, or none with the reason said (2 is the exit code then).
std::optional<PrefValue> parsedValue(const std::string& type, const std::string& text, std::ostream& err)
{
    if (type == "int") {
        std::int32_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc{} && end == text.data() + text.size()) return v;
        err << "murkhollow: '" << printable(text) << "' is not a 32-bit integer\n";
    } else if (type == "float") {
        float v = 0;
        auto [end, ec] = readNumber(text.data(), text.data() + text.size(), v);
        if (ec == std::errc{} && end == text.data() + text.size() && std::isfinite(v)) return v;
        err << "murkhollow: '" << printable(text) << "' is not a finite number\n";
    } else if (type == "string") {
        return text;
    } else {
        err << kUsage;
    }
    return std::nullopt;
}

// set KEY TYPE VALUE [--change-type].
int setKey(FilePreferences& prefs, const std::vector<std::string>& args, bool changeType, std::ostream& err)
{
    const std::string& key = args[1];
    const std::string& type = args[2];
    // The game reads a key as the type it wrote: a float under an int key reads as 0 (a float
    // PlayerHealth ends the saved run at the next start), so a change of type is asked for.
    if (auto it = prefs.values().find(key); it != prefs.values().end() && type != typeName(it->second) &&
                                             (type == "int" || type == "float" || type == "string") &&
                                             !changeType) {
        err << "murkhollow: '" << printable(key) << "' holds " << withArticle(typeName(it->second)) << ", not "
            << withArticle(type) << "; the store is unchanged (add --change-type to store "
            << withArticle(type) << " anyway)\n";
        return 1;
    }
    const auto value = parsedValue(type, args[3], err);
    if (!value) return 2;
    if (auto* i = std::get_if<std::int32_t>(&*value)) prefs.setInt(key, *i);
    else if (auto* f = std::get_if<float>(&*value)) prefs.setFloat(key, *f);
    else prefs.setString(key, std::get<std::string>(*value));
    return prefs.flush() ? 0 : 1;
}
}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& file, std::ostream& out,
                    std::ostream& err)
{
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (!allValidUtf8(args, err)) return 2;
    const bool changeType = args.size() == 5 && args[4] == "--change-type";
    if (!knownCommand(args, changeType)) {
        err << kUsage;
        return 2;
    }
    const std::string& verb = args[0];
    std::unique_ptr<FilePreferences> store;
    try {
        if (verb == "list" || verb == "get") return listOrGet(args, file, out, err);
        store = openStore(file, err);
    } catch (const std::exception& e) {
        err << "murkhollow: " << e.what() << "\n";
        return 1;
    }
    if (verb == "delete") {
        store->deleteKey(args[1]);
        return store->flush() ? 0 : 1;
    }
    return setKey(*store, args, changeType, err);
}

}  // namespace mh
