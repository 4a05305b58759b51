/*
 * Finds scenes in one folder through its index.json and builds their node trees, either at once by
 * name or on a worker thread by build index. The constructor reads the build order that nameOf()
 * looks up. A background load runs the registered stages after the scene and reports back through
 * the operation it returns.
 */
#include "platform/SceneLoading.h"

#include "scene/Node.h"
#include "scene/SceneFile.h"
#include "scene/Templates.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace mh {

FileSceneLoading::FileSceneLoading(std::filesystem::path scenesDirectory, TemplateLibrary& templates)
    : directory_(std::move(scenesDirectory)), templates_(templates)
{
    auto indexFile = directory_ / "index.json";
    std::ifstream in(indexFile);
    if (!in) throw SceneError(indexFile.string() + ": cannot be read");
    // Parsing with exceptions off yields a discarded value, so malformed text ends in the same
    // SceneError as a wrong shape.
    auto index = nlohmann::json::parse(in, nullptr, false);
    if (index.is_discarded() || !index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
        throw SceneError(indexFile.string() + ": expected {\"scenes\": [names in build order]}");
    for (const auto& name : index["scenes"]) {
        if (!name.is_string() || !TemplateLibrary::isValidPath(name.get<std::string>()))
            throw SceneError(indexFile.string() + ": scene names must be plain names");
        buildOrder_.push_back(name.get<std::string>());
    }
}

std::string FileSceneLoading::nameOf(int buildIndex) const
{
    // With three scenes, 0 to 2 are valid; -1 or 3 gives an empty name, which loadAsync() reports
    // as an error.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildOrder_.size()) return {};
    return buildOrder_[static_cast<std::size_t>(buildIndex)];
}

std::unique_ptr<Node> FileSceneLoading::load(const std::string& name)
{
    if (!TemplateLibrary::isValidPath(name) || name.find('/') != std::string::npos)
        throw SceneError("no scene named '" + name + "'");
    auto file = directory_ / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw SceneError("no scene named '" + name + "' (" + file.string() + ")");
    return loadSceneFile(file.string(), &templates_);
}

void FileSceneLoading::addStage(LoadStage stage)
{
    std::lock_guard lock(stagesMutex_);
    stages_.push_back(std::move(stage));
}

std::shared_ptr<LoadOperation> FileSceneLoading::loadAsync(int buildIndex)
{
    auto op = std::make_shared<LoadOperation>();
    op->sceneName = nameOf(buildIndex);
    std::vector<LoadStage> stages;
    {
        // Swapping empties the list, so a stage runs for one load only.
        std::lock_guard lock(stagesMutex_);
        stages.swap(stages_);
    }
    // The future is the operation's last member: destroying the operation joins the worker first.
    op->worker = std::async(std::launch::async, [this, raw = op.get(), stages = std::move(stages)] {
        // The scene and each stage get equal shares: with two stages, the first one half done
        // shows (1 + 0 + 0.5) / 3 = 0.5.
        const float parts = 1.0f + static_cast<float>(stages.size());
        try {
            if (raw->sceneName.empty()) throw SceneError("no scene at that build index");
            auto file = directory_ / (raw->sceneName + ".json");
            raw->result = loadSceneFile(file.string(), &templates_,
                                        [&](float f) { raw->progress.store(f / parts); });
            for (std::size_t i = 0; i < stages.size(); ++i)
                stages[i]([&, i](float f) { raw->progress.store((1.0f + static_cast<float>(i) + f) / parts); });
            raw->progress.store(1.0f);
        } catch (const std::exception& e) {
            raw->error = e.what();
        }
        // Stored last, on success and failure alike, so whoever sees it true can read the result
        // and error. Check the error first: a stage that throws leaves the parsed scene in the
        // result.
        raw->done.store(true);
    });
    return op;
}

}  // namespace mh
