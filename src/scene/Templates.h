#pragma once

#include "platform/Mutex.h"
#include "scene/NameKey.h"
#include "scene/Node.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mh {

// Templates by resource path: "Cards/Enemies/Slime" is assets/templates/Cards/Enemies/Slime.json.
// Each file is read once and kept as a prototype; instantiate() hands out deep copies.
// Safe to use from the background scene loader and the main thread at once.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path directory);

    // Only plain resource names are looked up: letters, digits, '_', '-', ' ' and '/' between
    // names. A saved enemy name comes from a file a player can edit, so nothing else may reach
    // the file system.
    static bool isValidPath(std::string_view path);

    // Never throws: false for a malformed path, a missing file or a file that does not load.
    bool exists(std::string_view path) { return find(path) != nullptr; }
    // Never throws: the template under `path`, read if it was not yet, or null where exists() is false.
    const Node* find(std::string_view path);
    // Never throws: why `path` does not load (the message instantiate() would throw), or empty when it
    // does. Copies nothing.
    std::string loadFault(std::string_view path);
    // Whether there is a file for `path`, whether or not it loads; reads nothing. A template already
    // read counts without asking the file system again.
    bool hasFile(std::string_view path) const;
    // Throws SceneError naming the file when the template is missing or damaged.
    std::unique_ptr<Node> instantiate(std::string_view path);
    Node* instantiate(std::string_view path, Node* parent);
    // Reads every template under the directory (the loader's preload step).
    void preloadAll();

    const std::filesystem::path& directory() const { return directory_; }

    // Called on every template once, as it is read and before any copy is made: the game fills in
    // what its records say (a card's figures and face). It may throw SceneError, which names the file.
    using Dresser = std::function<void(const std::string& file, Node& prototype)>;
    void setDresser(Dresser dresser);
    bool hasDresser() const;

private:
    const Node& prototype(std::string_view path);

    std::filesystem::path directory_;
    mutable RecursiveMutex mutex_;  // a template may instantiate other templates while it loads
    std::unordered_map<std::string, std::unique_ptr<Node>, TextHash, std::equal_to<>> prototypes_;
    std::vector<std::string> loading_;  // the chain of templates being read, to refuse a cycle
    Dresser dresser_;
};

}  // namespace mh
