// Templates: the input's first line is a resource path to look up, the rest is the text of the
// template "FuzzInput", which sits beside the real templates and may instantiate them or itself.
// exists() never throws and agrees with instantiate(); no resource path leaves the directory.
#include "FuzzCheck.h"

#include "scene/Node.h"
#include "scene/SceneFile.h"
#include "scene/Templates.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Makes a fresh temporary directory holding a link to each real template, so the fuzz input can
// instantiate them by name while being written outside the assets.
fs::path makeDirectory()
{
    std::string pattern = (fs::temp_directory_path() / "murkhollow-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    fs::path dir = pattern;
    std::error_code ec;
    const fs::path real = fs::path(MURKHOLLOW_ASSETS) / "templates";
    if (fs::is_directory(real, ec))
        for (const auto& entry : fs::directory_iterator(real)) fs::create_symlink(entry.path(), dir / entry.path().filename());
    return dir;
}

const fs::path& directory()
{
    static const fs::path dir = [] {
        fs::path d = makeDirectory();
        std::atexit([] { std::error_code ec; fs::remove_all(directory(), ec); });
        return d;
    }();
    return dir;
}

// Compares path text only and never follows links, since the real templates are links out of dir.
// "a/../b" gives "b.json" and passes; "../b" gives "../b.json", whose first part is "..", and
// fails.
bool staysInside(const fs::path& dir, std::string_view path)
{
    const fs::path file = (dir / (std::string(path) + ".json")).lexically_normal();
    const fs::path relative = file.lexically_relative(dir);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    // Without a newline the whole input is the path and the template text is empty.
    const std::string_view path = input.substr(0, newline);
    const std::string_view text = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    const fs::path& dir = directory();
    {
        // The block closes the stream, so the text is on file before the library reads it.
        std::ofstream out(dir / "FuzzInput.json", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // A new library for each input keeps nothing loaded from the previous FuzzInput.json.
    mh::TemplateLibrary library(dir);
    const bool valid = mh::TemplateLibrary::isValidPath(path);
    if (valid) FUZZ_CHECK(staysInside(dir, path));
    const bool found = library.exists(path);
    if (!valid) FUZZ_CHECK(!found);
    bool made = false;
    try {
        auto node = library.instantiate(path);
        made = node != nullptr;
    } catch (const mh::SceneError&) {
    }
    // A SceneError leaves made false, so exists() must have said no; any other exception escapes
    // and ends the run.
    FUZZ_CHECK(made == found);

    const bool inputLoads = library.exists("FuzzInput");
    std::unique_ptr<mh::Node> node;
    try {
        node = library.instantiate("FuzzInput");
    } catch (const mh::SceneError& e) {
        FUZZ_CHECK(std::string_view(e.what()).find(".json") != std::string_view::npos);
    }
    FUZZ_CHECK((node != nullptr) == inputLoads);
    if (node) {
        // A second instance must match the first, so making one must not alter what the next is
        // made from.
        auto again = library.instantiate("FuzzInput");
        FUZZ_CHECK(mh::dumpTree(*again).dump() == mh::dumpTree(*node).dump());
    }
    return 0;
}
