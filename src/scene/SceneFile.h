#pragma once

#include "scene/Node.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace mh {

class TemplateLibrary;

// A fault in a scene or template file. The message names the file, the node path and the field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds a node tree from the JSON form of a scene or template (see docs/scene-format.md).
// `source` names the file in error messages; node references are paths from the returned root.
// `progress`, when given, hears the fraction of top-level children built so far.
std::unique_ptr<Node> parseSceneText(const std::string& text, const std::string& source, TemplateLibrary* templates,
                                     const std::function<void(float)>& progress = {});
std::unique_ptr<Node> parseSceneJson(const nlohmann::json& json, const std::string& source, TemplateLibrary* templates,
                                     const std::function<void(float)>& progress = {});
std::unique_ptr<Node> loadSceneFile(const std::string& file, TemplateLibrary* templates,
                                    const std::function<void(float)>& progress = {});

// A scene file built a piece at a time, for a load spread over frames: the first step reads the
// file and makes the root, each next one builds one top-level child, the last resolves the node
// references. The same checks and messages as loadSceneFile.
class SceneBuild {
public:
    SceneBuild(std::string file, TemplateLibrary* templates);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Builds the next piece; false once the scene is whole. Throws SceneError.
    bool step();
    // The fraction of top-level children built so far.
    float progress() const;
    // The whole scene, once step() has returned false.
    std::unique_ptr<Node> take();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole tree as JSON: names, active flags, rects, element values and every declared field;
// node references are written as paths from `root`.
nlohmann::json dumpTree(const Node& root);

}  // namespace mh
