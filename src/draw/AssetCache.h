#pragma once

#include "platform/Mutex.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace mh {

bool isValidResourcePath(const std::string& name);

// Text assets by resource name (assets/<kind>/<name>.txt), decoded once on first use or in the
// background load, shared between threads. A missing or damaged file is reported once and then
// reads as none, so the frame draws on (a plain rect, silence) instead of stopping.
template <typename T>
class AssetCache {
public:
    using Decode = std::function<T(const std::string& text, const std::string& source)>;

    AssetCache(std::filesystem::path directory, Decode decode)
        : directory_(std::move(directory)),
          decode_(std::move(decode))
    {}

    std::shared_ptr<const T> get(const std::string& name)
    {
        {
            std::lock_guard lock(mutex_);
            if (auto it = decoded_.find(name); it != decoded_.end()) return it->second;
        }
        auto value = load(name);
        std::lock_guard lock(mutex_);
        return decoded_.emplace(name, std::move(value)).first->second;
    }

    // One step for each file in the directory, which decodes it: a background load runs them.
    std::vector<std::function<void()>> preloadSteps()
    {
        std::vector<std::function<void()>> steps;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(directory_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".txt")
                steps.push_back(
                    [this,
                     name = std::filesystem::relative(it->path(), directory_).replace_extension().generic_string()] {
                        get(name);
                    });
        return steps;
    }

private:
    std::shared_ptr<const T> load(const std::string& name)
    {
        auto file = directory_ / (name + ".txt");
        try {
            if (!isValidResourcePath(name)) throw std::runtime_error("'" + name + "' is not a plain resource name");
            std::ifstream in(file, std::ios::binary);
            if (!in) throw std::runtime_error(file.string() + ": cannot be read");
            std::stringstream text;
            text << in.rdbuf();
            return std::make_shared<const T>(decode_(text.str(), file.string()));
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex_);
            if (reported_.insert(name).second) std::cerr << "murkhollow: " << e.what() << "\n";
            return nullptr;
        }
    }

    std::filesystem::path directory_;
    Decode decode_;
    Mutex mutex_;
    std::map<std::string, std::shared_ptr<const T>> decoded_;
    std::set<std::string> reported_;
};

}  // namespace mh
