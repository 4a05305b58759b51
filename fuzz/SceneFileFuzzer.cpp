// Scene files: any text ends in a tree or in a SceneError, never a crash, a hang or a leak. A tree
// that loads copies into an identical tree, and its bound calls run without undefined behaviour.
#include "FuzzCheck.h"

#include "scene/Node.h"
#include "scene/SceneFile.h"
#include "scene/Templates.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

void runProbeCalls(const mh::Event& event)
{
    for (const auto& call : event.persistent)
        if (call.behaviour() == "FieldProbe") mh::invokePersistent(call, {});
}

void runProbeCalls(const mh::Node& node)
{
    if (node.button()) runProbeCalls(node.button()->onClick);
    if (node.pointerEvents()) {
        runProbeCalls(node.pointerEvents()->onEnter);
        runProbeCalls(node.pointerEvents()->onExit);
    }
    if (node.toggle())
        for (const auto& call : node.toggle()->onValueChanged.persistent)
            if (call.behaviour() == "FieldProbe") mh::invokePersistent(call, true);
    for (std::size_t i = 0; i < node.childCount(); ++i) runProbeCalls(*node.child(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path assets = MURKHOLLOW_ASSETS;
    static mh::TemplateLibrary templates(assets / "templates");
    // Named as if it sat among the real scenes, so "include" reaches the real include files.
    static const std::string source = (assets / "scenes" / "FuzzInput.json").string();

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<mh::Node> root;
    try {
        root = mh::parseSceneText(text, source, &templates);
    } catch (const mh::SceneError& e) {
        // Every error names the file it is in: this one, an included one or a template.
        FUZZ_CHECK(std::string_view(e.what()).find(".json") != std::string_view::npos);
        return 0;
    }
    FUZZ_CHECK(root != nullptr);
    auto copy = root->clone();
    FUZZ_CHECK(mh::dumpTree(*copy).dump() == mh::dumpTree(*root).dump());
    runProbeCalls(*root);
    return 0;
}
