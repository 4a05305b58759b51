#include "scene/Behaviour.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneFile.h"
#include "scene/Templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace mh {
namespace {

namespace fs = std::filesystem;

// Counts the clicks bound to it.
class CountsClicks : public BehaviourOf<CountsClicks> {
public:
    static constexpr const char* TypeName = "CountsClicks";
    int clicks = 0;
    void methods(MethodVisitor& v) override
    {
        v.method("Click", [this](const Value&) { ++clicks; });
    }
};
MH_REGISTER_BEHAVIOUR(CountsClicks)

// A template directory made for one test.
class TemplateDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "murkhollow-templates-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& path, const std::string& text)
    {
        fs::path file = dir_ / (path + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    fs::path dir_;
};

// A template that instantiates itself, directly or through others, is a file error, not a stack overflow.
TEST_F(TemplateDirectory, CycleIsRefusedNamingTheFile)
{
    write("Cards/Loop", R"({"name": "Loop", "children": [{"name": "Again", "template": "Cards/Loop"}]})");
    write("A", R"({"name": "A", "children": [{"name": "ToB", "template": "B"}]})");
    write("B", R"({"name": "B", "children": [{"name": "ToA", "template": "A"}]})");
    write("Fine", R"({"name": "Fine", "children": [{"name": "Twice1", "template": "Leaf"}, {"name": "Twice2", "template": "Leaf"}]})");
    write("Leaf", R"({"name": "Leaf"})");

    TemplateLibrary templates(dir_);
    const std::map<std::string, std::string> cycles = {{"Cards/Loop", "Cards/Loop -> Cards/Loop"},
                                                       {"A", "A -> B -> A"}};
    for (const auto& [path, chain] : cycles) {
        try {
            templates.instantiate(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find((dir_ / (path + ".json")).string()), std::string::npos) << message;
            EXPECT_NE(message.find(chain), std::string::npos) << message;
        }
        EXPECT_FALSE(templates.exists(path));
    }
    // The same template used twice side by side is no cycle, and a refused cycle leaves no trace.
    auto fine = templates.instantiate("Fine");
    ASSERT_EQ(fine->childCount(), 2u);
    EXPECT_EQ(fine->child(1)->name(), "Twice2");
}

// A number too large for a double is a syntax fault of the file like any other, so exists()
// still answers without throwing.
TEST_F(TemplateDirectory, NumberBeyondADoubleIsAFileError)
{
    write("Huge", R"({"name": "Huge", "rect": {"rotation": 4E888}})");
    TemplateLibrary templates(dir_);
    EXPECT_FALSE(templates.exists("Huge"));
    try {
        templates.instantiate("Huge");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find((dir_ / "Huge.json").string()), std::string::npos) << e.what();
    }
}

// A scene may add calls to a template instance's button; the template's own calls keep the target
// they were given inside the template instead of being looked up again in the scene.
TEST_F(TemplateDirectory, CallsAddedToAnInstanceLeaveTheTemplatesCallsAlone)
{
    write("Card", R"({"name": "Card", "behaviours": [{"type": "CountsClicks"}],
        "button": {"onClick": [{"target": "", "behaviour": "CountsClicks", "method": "Click"}]}})");
    TemplateLibrary templates(dir_);
    auto root = parseSceneText(R"({"name": "Root", "behaviours": [{"type": "CountsClicks"}], "children": [
        {"name": "Card", "template": "Card",
         "button": {"onClick": [{"target": "", "behaviour": "CountsClicks", "method": "Click"}]}}]})",
                               (dir_ / "Scene.json").string(), &templates);
    Node* card = root->child("Card");
    card->button()->onClick.invoke();
    EXPECT_EQ(card->get<CountsClicks>()->clicks, 1) << "the template's own call";
    EXPECT_EQ(root->get<CountsClicks>()->clicks, 1) << "the call the scene added";
}

TEST(SceneFileBytes, ColourBytesOutsideZeroTo255AreRefused)
{
    const char* scene = R"({"name": "Root", "children": [{"name": "Go",
        "button": {"colors": {"pressed": [200, BYTE, 200]}}}]})";
    for (const char* byte : {"256", "-1", "1e30", "-1e30"}) {
        std::string text = scene;
        text.replace(text.find("BYTE"), 4, byte);
        try {
            parseSceneText(text, "Bytes.json", nullptr);
            ADD_FAILURE() << byte << " accepted";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("Bytes.json: node 'Root/Go' field 'button.colors.pressed'"),
                      std::string::npos)
                << e.what();
        }
    }
    std::string text = scene;
    text.replace(text.find("BYTE"), 4, "255");
    auto root = parseSceneText(text, "Bytes.json", nullptr);
    EXPECT_EQ(root->child("Go")->button()->colors.pressed, Color::fromBytes(200, 255, 200));
}

}  // namespace
}  // namespace mh
