// Input scripts: any text gives steps or one ScriptError naming the source and line. The steps
// hold only what their runner can play: bounded waits, plain arguments for taps, files and claims,
// mapped keys and touches on the screen.
#include "FuzzCheck.h"

#include "app/KeyMap.h"
#include "app/Script.h"
#include "scene/RectMath.h"
#include "scene/Node.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A small tree for the steps' node paths: names, nested names and "#N" indices.
mh::Node& tree()
{
    static const std::unique_ptr<mh::Node> root = [] {
        auto r = std::make_unique<mh::Node>("Root");
        mh::Node* hud = r->addChild(std::make_unique<mh::Node>("HUD"));
        hud->addChild(std::make_unique<mh::Node>("ActionCards"));
        hud->addChild(std::make_unique<mh::Node>("Will Bar"));
        r->addChild(std::make_unique<mh::Node>("#1"));
        return r;
    }();
    return *root;
}

bool plainArgument(const std::string& s)
{
    return !s.empty() && s.find('\n') == std::string::npos && s.find_first_of(" \t\r") != 0 &&
           s.find_last_of(" \t\r") != s.size() - 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string source = "fuzz-input.txt";
    std::vector<mh::ScriptStep> steps;
    try {
        steps = mh::parseScript(text, source);
    } catch (const mh::ScriptError& e) {
        FUZZ_CHECK(std::string_view(e.what()).rfind(source + ":", 0) == 0);
        return 0;
    }
    int previousLine = 0;
    for (const auto& step : steps) {
        FUZZ_CHECK(step.line > previousLine);
        previousLine = step.line;
        switch (step.kind) {
        case mh::ScriptStep::Kind::Wait:
            FUZZ_CHECK(std::isfinite(step.seconds) && step.seconds >= 0 && step.seconds <= 86400);
            break;
        case mh::ScriptStep::Kind::Frames:
            FUZZ_CHECK(step.frames >= 0 && step.frames <= 10'000'000);
            break;
        case mh::ScriptStep::Kind::Tap:
        case mh::ScriptStep::Kind::Enter:
        case mh::ScriptStep::Kind::Exit:
            FUZZ_CHECK(plainArgument(step.argument));
            if (mh::Node* found = mh::findPath(&tree(), step.argument))
                FUZZ_CHECK(mh::findPath(&tree(), found->path()) == found);
            break;
        case mh::ScriptStep::Kind::Screenshot:
        case mh::ScriptStep::Kind::Expect:
            FUZZ_CHECK(plainArgument(step.argument));
            break;
        case mh::ScriptStep::Kind::Key:
            FUZZ_CHECK(!step.argument.empty() && mh::canonicalKey(step.argument) == step.argument);
            break;
        case mh::ScriptStep::Kind::Touch:
            FUZZ_CHECK(step.x >= 0 && step.x <= mh::kScreenWidth && step.y >= 0 && step.y <= mh::kTallestScreenHeight);
            break;
        }
    }
    return 0;
}
