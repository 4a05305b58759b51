#pragma once

#include "platform/BackgroundLoader.h"
#include "platform/Mutex.h"
#include "platform/SceneLoading.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mh {

class Node;
class TemplateLibrary;

// Scenes read from assets/scenes/, by name or by their place in its index.json.
class FileSceneLoading final : public SceneLoading {
public:
    FileSceneLoading(std::filesystem::path scenesDirectory, TemplateLibrary& templates);

    std::unique_ptr<Node> load(const std::string& name) override;
    std::shared_ptr<LoadOperation> loadAsync(int buildIndex) override;
    std::string nameOf(int buildIndex) const override;
    const std::vector<std::string>& buildOrder() const { return buildOrder_; }
    // What a start says when index.json names scenes that have no file (the title would load one
    // only when its button is pressed): one line naming them; nothing when every one is there.
    std::optional<std::string> missingScenes() const;

    // Stages run once, by the first background load.
    void addStage(LoadStage stage);
    // Moves background loads on where they run inside the frames; called before each frame.
    void advance() { loader_.advance(); }

private:
    std::filesystem::path directory_;
    TemplateLibrary& templates_;
    std::vector<std::string> buildOrder_;
    Mutex stagesMutex_;
    std::vector<LoadStage> stages_;
    BackgroundLoader loader_;
};

}  // namespace mh
