/*
 * Turns a scene name or a build index into a node tree. The constructor reads index.json once and
 * keeps the names in order; load() then builds a scene in one call and throws on failure, while
 * loadAsync() hands a SceneLoadWork to the background loader and returns the operation the caller
 * watches. That work builds the scene piece by piece, runs the steps of the waiting stages, and
 * leaves progress and the result or error in the operation. Stages wait under a mutex until a
 * background load takes them.
 */
#include "scene/FileSceneLoading.h"

#include "scene/Node.h"
#include "scene/SceneFile.h"
#include "scene/Templates.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace mh {

FileSceneLoading::FileSceneLoading(std::filesystem::path scenesDirectory, TemplateLibrary& templates)
    : directory_(std::move(scenesDirectory)),
      templates_(templates)
{
    auto indexFile = directory_ / "index.json";
    std::ifstream in(indexFile);
    if (!in) throw SceneError(indexFile.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed JSON comes back as a discarded value, so it ends in the same
    // SceneError as a wrong shape.
    auto index = nlohmann::json::parse(text.view(), nullptr, false);
    if (index.is_discarded() || !index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
        throw SceneError(indexFile.string() + ": expected {\"scenes\": [names in build order]}");
    for (const auto& name : index["scenes"]) {
        if (!name.is_string() || !TemplateLibrary::isValidPath(name.get<std::string>()))
            throw SceneError(indexFile.string() + ": scene names must be plain names");
        buildOrder_.push_back(name.get<std::string>());
    }
}

std::optional<std::string> FileSceneLoading::missingScenes() const
{
    std::string missing;
    for (const std::string& name : buildOrder_) {
        // With an error code, a file that cannot be examined counts as missing instead of
        // throwing.
        std::error_code ec;
        const auto file = directory_ / (name + ".json");
        if (!std::filesystem::is_regular_file(file, ec)) missing += (missing.empty() ? "" : ", ") + file.string();
    }
    if (missing.empty()) return std::nullopt;
    return (directory_ / "index.json").string() + " names scenes that have no file: " + missing;
}

std::string FileSceneLoading::nameOf(int buildIndex) const
{
    // An index outside the list gives an empty name, which loadAsync passes on and the work
    // reports as an error.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildOrder_.size()) return {};
    return buildOrder_[static_cast<std::size_t>(buildIndex)];
}

std::unique_ptr<Node> FileSceneLoading::load(const std::string& name)
{
    // The slash test comes on top of the path test, so the file is looked for directly in the
    // scenes directory.
    if (!TemplateLibrary::isValidPath(name) || name.find('/') != std::string::npos)
        throw SceneError("no scene named '" + name + "'");
    auto file = directory_ / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw SceneError("no scene named '" + name + "' (" + file.string() + ")");
    return loadSceneFile(file.string(), &templates_);
}

void FileSceneLoading::addStage(LoadStage stage)
{
    std::lock_guard lock(stagesMutex_);
    stages_.push_back(std::move(stage));
}

namespace {

// A scene file a top-level child at a time, then each stage's steps, with the fraction done: the
// scene counts as one part and each stage as one more.
class SceneLoadWork final : public LoadWork {
public:
    SceneLoadWork(LoadOperation& op, std::filesystem::path file, TemplateLibrary& templates,
                  std::vector<LoadStage> stages)
        : op_(op),
          file_(std::move(file)),
          templates_(templates),
          stages_(std::move(stages)),
          parts_(1.0f + static_cast<float>(stages_.size()))
    {}

    bool step() override
    {
        if (op_.done.load()) return false;
        try {
            if (!parsed_) {
                if (op_.sceneName.empty()) throw SceneError("no scene at that build index");
                // Made in the first step, inside the try, so that what it throws ends in op_.error
                // as a later step's failure does.
                if (!build_) build_ = std::make_unique<SceneBuild>(file_.string(), &templates_);
                if (build_->step()) {
                    report(0, build_->progress());
                    return true;
                }
                op_.result = build_->take();
                parsed_ = true;
            } else if (!listed_) {
                // Listing the steps takes a call of its own; they then run one per call. A stage
                // that lists none is finished further down in this same call, so the division by
                // steps_.size() is not reached with zero.
                steps_ = stages_[stage_]();
                next_ = 0;
                listed_ = true;
            } else if (next_ < steps_.size()) {
                steps_[next_++]();
            }
            if (parsed_ && listed_ && next_ >= steps_.size()) {
                report(1 + stage_, 1.0f);
                ++stage_;
                listed_ = false;
            } else if (listed_) {
                report(1 + stage_, static_cast<float>(next_) / static_cast<float>(steps_.size()));
            }
            if (parsed_ && stage_ >= stages_.size()) end();
        } catch (const std::exception& e) {
            op_.error = e.what();
            end();
        }
        return !op_.done.load();
    }

private:
    void report(std::size_t part, float fraction)
    {
        // With two stages parts_ is 3; after two of the first stage's four steps this gives (1 +
        // 0.5) / 3 = 0.5.
        op_.progress.store((static_cast<float>(part) + fraction) / parts_);
    }
    void end()
    {
        if (op_.error.empty()) op_.progress.store(1.0f);
        // Set last, so whoever sees done finds the result, error and progress final. After an
        // error progress stays where it stopped.
        op_.done.store(true);
    }

    LoadOperation& op_;
    std::filesystem::path file_;
    TemplateLibrary& templates_;
    std::vector<LoadStage> stages_;
    float parts_;
    std::unique_ptr<SceneBuild> build_;
    bool parsed_ = false;
    std::size_t stage_ = 0;
    bool listed_ = false;  // the current stage's steps are listed
    std::vector<LoadStep> steps_;
    std::size_t next_ = 0;
};

}  // namespace

std::shared_ptr<LoadOperation> FileSceneLoading::loadAsync(int buildIndex)
{
    auto op = std::make_shared<LoadOperation>();
    op->sceneName = nameOf(buildIndex);
    std::vector<LoadStage> stages;
    {
        std::lock_guard lock(stagesMutex_);
        // Leaves stages_ empty, so the next background load does not run these again.
        stages.swap(stages_);
    }
    auto file = directory_ / (op->sceneName + ".json");
    loader_.start(op, std::make_shared<SceneLoadWork>(*op, std::move(file), templates_, std::move(stages)));
    return op;
}

}  // namespace mh
