/*
 * Turns template paths into node trees: a path is looked up in a map of prototypes, and on a miss
 * its JSON file is loaded, dressed and stored. Copies, lookups, fault messages and the preload all
 * go through prototype(), which holds the lock for the whole load. A failed load stores nothing,
 * so a later request tries the file again.
 */
#include "scene/Templates.h"

#include "scene/SceneFile.h"

#include <algorithm>

namespace mh {

TemplateLibrary::TemplateLibrary(std::filesystem::path directory) : directory_(std::move(directory)) {}

bool TemplateLibrary::isValidPath(std::string_view path)
{
    if (path.empty() || path.size() > 200 || path.front() == '/' || path.back() == '/') return false;
    // Starting as '/' treats a leading slash as an empty name, like the second slash in
    // "Cards//Slime". A dot is not plain, so "../x" fails at its first character.
    char previous = '/';
    for (char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == ' ';
        if (c == '/') {
            if (previous == '/') return false;
        } else if (!plain) {
            return false;
        }
        previous = c;
    }
    return true;
}

const Node& TemplateLibrary::prototype(std::string_view path)
{
    std::lock_guard lock(mutex_);
    if (auto it = prototypes_.find(path); it != prototypes_.end()) return *it->second;
    if (!isValidPath(path)) throw SceneError("template '" + std::string(path) + "': not a valid resource path");
    auto file = directory_ / (std::string(path) + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw SceneError(file.string() + ": no template '" + std::string(path) + "'");
    // A template that instantiates itself, directly or through others, would never finish loading.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        std::string chain;
        for (const auto& p : loading_) chain += p + " -> ";
        throw SceneError(file.string() + ": template '" + std::string(path) + "' instantiates itself (" + chain +
                         std::string(path) + ")");
    }
    // A template still loading is not in prototypes_ yet, so a nested request for it misses the
    // map and meets the search of loading_ above.
    loading_.emplace_back(path);
    std::unique_ptr<Node> node;
    try {
        node = loadSceneFile(file.string(), this);
        if (dresser_) dresser_(file.string(), *node);
    } catch (...) {
        // Without this pop the failed path would stay in the chain, and the next request for it
        // would be reported as a cycle.
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    // The map holds pointers, so references handed out earlier survive a rehash.
    auto [it, inserted] = prototypes_.emplace(std::string(path), std::move(node));
    return *it->second;
}

const Node* TemplateLibrary::find(std::string_view path)
{
    try {
        return &prototype(path);
    } catch (const SceneError&) {
        return nullptr;
    }
}

std::string TemplateLibrary::loadFault(std::string_view path)
{
    try {
        prototype(path);
        return {};
    } catch (const SceneError& e) {
        return e.what();
    }
}

bool TemplateLibrary::hasFile(std::string_view path) const
{
    {
        // Held for the map lookup alone; the file system is asked without it.
        std::lock_guard lock(mutex_);
        if (prototypes_.find(path) != prototypes_.end()) return true;  // its path was checked when read
    }
    std::error_code ec;
    return isValidPath(path) && std::filesystem::is_regular_file(directory_ / (std::string(path) + ".json"), ec);
}

// Reaches only templates read afterwards: a prototype already in the map is not dressed again.
void TemplateLibrary::setDresser(Dresser dresser)
{
    std::lock_guard lock(mutex_);
    dresser_ = std::move(dresser);
}

bool TemplateLibrary::hasDresser() const
{
    std::lock_guard lock(mutex_);
    return static_cast<bool>(dresser_);
}

std::unique_ptr<Node> TemplateLibrary::instantiate(std::string_view path) { return prototype(path).clone(); }

Node* TemplateLibrary::instantiate(std::string_view path, Node* parent)
{
    auto node = instantiate(path);
    // With no parent the fresh copy is destroyed here, though a template that does not load has
    // already thrown.
    return parent ? parent->addChild(std::move(node)) : nullptr;
}

void TemplateLibrary::preloadAll()
{
    std::error_code ec;
    if (!std::filesystem::is_directory(directory_, ec)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory_, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Cards/Enemies/Slime.json under the directory becomes "Cards/Enemies/Slime", with the
        // forward slashes isValidPath() needs. One template that fails to load ends the preload
        // with its SceneError.
        auto relative = std::filesystem::relative(entry.path(), directory_).replace_extension().generic_string();
        prototype(relative);
    }
}

}  // namespace mh
