#include "app/PrefsCommand.h"

#include "platform/NumberText.h"
#include "platform/PreferencesFile.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace mh {

namespace {
void printValue(std::ostream& out, const PrefValue& v)
{
    if (auto* i = std::get_if<std::int32_t>(&v)) out << "int\t" << *i;
    else if (auto* f = std::get_if<float>(&v)) out << "float\t" << *f;
    else out << "string\t" << std::get<std::string>(v);
}
}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& file, std::ostream& out,
                    std::ostream& err)
{
    const char* usage =
        "usage: murkhollow prefs list|get KEY|set KEY int|float|string VALUE|delete KEY [--prefs PATH]\n";
    if (args.empty()) {
        err << usage;
        return 2;
    }
    FilePreferences prefs(file);
    prefs.load();
    const std::string& verb = args[0];
    if (verb == "list" && args.size() == 1) {
        for (const auto& [key, value] : prefs.values()) {
            out << key << '\t';
            printValue(out, value);
            out << '\n';
        }
        return 0;
    }
    if (verb == "get" && args.size() == 2) {
        auto it = prefs.values().find(args[1]);
        if (it == prefs.values().end()) {
            err << "murkhollow: no key '" << args[1] << "' in " << file.string() << "\n";
            return 1;
        }
        printValue(out, it->second);
        out << '\n';
        return 0;
    }
    if (verb == "delete" && args.size() == 2) {
        prefs.deleteKey(args[1]);
        return prefs.flush() ? 0 : 1;
    }
    if (verb == "set" && args.size() == 4) {
        const std::string& key = args[1];
        const std::string& type = args[2];
        const std::string& text = args[3];
        if (type == "int") {
            std::int32_t v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc{} || end != text.data() + text.size()) {
                err << "murkhollow: '" << text << "' is not a 32-bit integer\n";
                return 2;
            }
            prefs.setInt(key, v);
        } else if (type == "float") {
            float v = 0;
            auto [end, ec] = readNumber(text.data(), text.data() + text.size(), v);
            if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) {
                err << "murkhollow: '" << text << "' is not a finite number\n";
                return 2;
            }
            prefs.setFloat(key, v);
        } else if (type == "string") {
            prefs.setString(key, text);
        } else {
            err << usage;
            return 2;
        }
        return prefs.flush() ? 0 : 1;
    }
    err << usage;
    return 2;
}

}  // namespace mh
