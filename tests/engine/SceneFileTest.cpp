/*
 * Feeds small JSON files to the scene loader and the template library and checks the node trees,
 * references and error messages that come out. FileProbe, registered here as a behaviour, gives
 * the files fields to fill and a method for a button to call. The SceneFiles fixture writes files
 * into a temporary folder and loads them with a TemplateLibrary rooted there, so a scene can name
 * templates written just before. Broken input is covered by a table of files, each with the pieces
 * its one-line message must contain, and the last test goes the other way, from a tree to JSON.
 */
#include "scene/SceneFile.h"
#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace mh {

// One field of every kind a scene file can set, and one bindable operation.
class FileProbe : public BehaviourOf<FileProbe> {
public:
    static constexpr const char* TypeName = "FileProbe";
    int Count = 3;
    float Speed = 1.5f;
    bool Armed = false;
    std::string Title = "none";
    Color Tint;
    std::vector<std::string> Names;
    std::vector<int> Costs;
    std::vector<float> Weights;
    NodeRef Target;
    std::vector<NodeRef> Slots;
    TextRef Label;
    Ref<FileProbe> Peer;
    // Not passed to fields, so a scene file cannot set it; in a loaded probe a value other than 0
    // comes from Press.
    int pressedWith = 0;

    // The strings are the keys a file uses under "fields" and the names that error messages and
    // dumpTree give, so renaming one breaks the JSON in these tests.
    void fields(FieldVisitor& v) override
    {
        v("Count", Count);
        v("Speed", Speed);
        v("Armed", Armed);
        v("Title", Title);
        v("Tint", Tint);
        v("Names", Names);
        v("Costs", Costs);
        v("Weights", Weights);
        v("Target", Target);
        v("Slots", Slots);
        v("Label", Label);
        v("Peer", Peer);
    }
    void methods(MethodVisitor& m) override
    {
        // Makes Press bindable by name from a button's onClick. The lambda holds this, so it must
        // not be called once the probe is gone.
        m.method("Press", [this](const Value& argument) { pressedWith = valueAsInt(argument); });
    }
};
MH_REGISTER_BEHAVIOUR(FileProbe)

namespace {

// Paths are counted from the template's root: CardName is its child, and both "." and the empty
// button target give the root, where the probe sits.
constexpr const char* kSlimeTemplate = R"({
  "name": "Slime", "tag": "Enemy",
  "rect": {"anchorMin": [0, 0], "anchorMax": [0.2, 0.3]},
  "image": {"color": [0.2, 0.8, 0.2, 1], "sprite": "slime"},
  "button": {"onClick": [{"target": "", "behaviour": "FileProbe", "method": "Press", "argument": 4}]},
  "behaviours": [{"type": "FileProbe", "fields": {"Count": 12, "Target": "CardName", "Label": "CardName", "Peer": "."}}],
  "children": [{"name": "CardName", "text": {"text": "Slime"}}]
})";

struct SceneFiles : ::testing::Test {
    test::TempDir dir;
    TemplateLibrary templates{dir / "templates"};

    std::unique_ptr<Node> load(const std::string& relative)
    {
        return loadSceneFile((dir / relative).string(), &templates);
    }
};

TEST_F(SceneFiles, LoadsElementsFieldsAndResolvesReferencesAfterTheWholeTree)
{
    // #1 picks a child by position from 0, so HUD/Cards/#1 is Second. The root's probe names nodes
    // that come later in the text, which is why references can be resolved only once the tree is
    // complete.
    dir.write("scenes/Main.json", R"({
      "name": "Main",
      "behaviours": [{"type": "FileProbe", "fields": {
          "Count": -4, "Speed": 2, "Armed": true, "Title": "Hello", "Tint": [0.1, 0.2, 0.3],
          "Names": ["Slash", "Bash"], "Costs": [1, 2, 3], "Weights": [0.5, 1],
          "Target": "HUD/Cards/#1", "Slots": ["HUD", "HUD/Cards"], "Label": "HUD/Cards/Second", "Peer": "HUD"}}],
      "children": [
        {"name": "HUD", "tag": "Player",
         "rect": {"anchorMin": [0.1, 0.2], "anchorMax": [0.9, 1], "offsetMin": [1, 2], "offsetMax": [-3, -4],
                  "rotation": -90, "scale": [2, 3]},
         "behaviours": [{"type": "FileProbe", "fields": {"Target": null, "Peer": ""}}],
         "children": [{"name": "Cards", "children": [
             {"name": "First", "active": false},
             {"name": "Second", "text": {"text": "Card", "color": [1, 0, 0, 0.5], "align": "left"},
              "button": {"colors": {"normal": [255, 0, 0], "pressed": [0, 0, 255, 128]},
                         "onClick": [{"target": "", "behaviour": "FileProbe", "method": "Press", "argument": 9}]}}
         ]}]}
      ]})");
    auto root = load("scenes/Main.json");
    // The raw pointer is still used after root is handed to the tree below; moving a unique_ptr
    // leaves the node where it is.
    auto* probe = root->get<FileProbe>();
    ASSERT_NE(probe, nullptr);
    Node* hud = root->child("HUD");
    Node* second = findPath(root.get(), "HUD/Cards/Second");
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(probe->Count, -4);
    EXPECT_FLOAT_EQ(probe->Speed, 2.0f);
    EXPECT_TRUE(probe->Armed);
    EXPECT_EQ(probe->Title, "Hello");
    EXPECT_EQ(probe->Tint, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(probe->Names, (std::vector<std::string>{"Slash", "Bash"}));
    EXPECT_EQ(probe->Costs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(probe->Weights, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(probe->Target.get(), second);
    ASSERT_EQ(probe->Slots.size(), 2u);
    EXPECT_EQ(probe->Slots[0].get(), hud);
    EXPECT_EQ(probe->Slots[1].get(), hud->child("Cards"));
    EXPECT_EQ(probe->Label.get(), second->text());
    EXPECT_EQ(probe->Peer.get(), hud->get<FileProbe>());
    EXPECT_EQ(hud->get<FileProbe>()->Count, 3) << "an unset field keeps its default";
    EXPECT_FALSE(hud->get<FileProbe>()->Peer) << "an empty path is no reference";

    EXPECT_EQ(hud->tag(), "Player");
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(findPath(root.get(), "HUD/Cards/First")->activeSelf());
    EXPECT_EQ(hud->rect.anchorMin, (Vec2{0.1f, 0.2f}));
    EXPECT_EQ(hud->rect.offsetMax, (Vec2{-3, -4}));
    EXPECT_FLOAT_EQ(hud->rect.eulerAngles().z, 270.0f);
    EXPECT_FLOAT_EQ(hud->rect.scale.y, 3.0f);
    EXPECT_EQ(second->text()->text, "Card");
    EXPECT_EQ(second->text()->align, TextAlign::Left);
    // Colours written with 255 or 128 are taken as bytes, where the fractions in Tint were taken
    // as they stand.
    EXPECT_EQ(second->button()->colors.normal, Color::fromBytes(255, 0, 0));
    EXPECT_EQ(second->button()->colors.pressed, Color::fromBytes(0, 0, 255, 128));

    // The bound call reaches the root's probe with the written argument.
    Services services;
    SceneTree tree(services);
    tree.setRoot(std::move(root));
    // Second has no probe of its own: an empty button target means the root of the file, unlike an
    // empty path in a field, which is no reference. Its click therefore sets the root's
    // pressedWith to 9, which is checked after a frame has run.
    tree.click(second);
    tree.runFrame(1.0 / 60.0);
    EXPECT_EQ(probe->pressedWith, 9);
}

TEST_F(SceneFiles, TemplateInstancesAreIndependentDeepCopiesWithTheirOwnReferences)
{
    auto file = dir.write("templates/Cards/Enemies/Slime.json", kSlimeTemplate);
    ASSERT_TRUE(templates.exists("Cards/Enemies/Slime"));
    auto first = templates.instantiate("Cards/Enemies/Slime");
    // The file is read once; later copies come from the kept prototype.
    std::filesystem::remove(file);
    auto second = templates.instantiate("Cards/Enemies/Slime");

    // Each reference has to lead back into the same copy; one still pointing into the kept
    // prototype or the other copy would fail here.
    for (Node* card : {first.get(), second.get()}) {
        auto* probe = card->get<FileProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(card->tag(), "Enemy");
        EXPECT_EQ(card->image()->sprite.str(), "slime");
        EXPECT_EQ(probe->Count, 12);
        EXPECT_EQ(probe->Target.get(), card->child("CardName"));
        EXPECT_EQ(probe->Label.get(), card->child("CardName")->text());
        EXPECT_EQ(probe->Peer.get(), probe);
        EXPECT_EQ(card->button()->onClick.persistent.at(0).target.get(), card);
    }
    first->get<FileProbe>()->Count = 1;
    first->child("CardName")->text()->text = "Hurt";
    EXPECT_EQ(second->get<FileProbe>()->Count, 12);
    EXPECT_EQ(second->child("CardName")->text()->text, "Slime");
    EXPECT_EQ(templates.instantiate("Cards/Enemies/Slime")->get<FileProbe>()->Count, 12);

    Node parent("Row");
    // Given a parent, instantiate attaches the copy and returns a plain pointer to it instead of a
    // unique_ptr. The node keeps the template's name, as no scene gives it another.
    Node* attached = templates.instantiate("Cards/Enemies/Slime", &parent);
    EXPECT_EQ(attached->parent(), &parent);
    EXPECT_EQ(parent.child("Slime"), attached);
}

TEST_F(SceneFiles, SceneTemplateInstanceTakesItsNameAndRectFromTheScene)
{
    dir.write("templates/Cards/Enemies/Slime.json", kSlimeTemplate);
    // Left sets only anchorMin, so anchorMax stays at the template's (0.2, 0.3): a rect in the
    // scene is laid over the template's key by key. The root's Target reaches into an instance,
    // which works only if instances are built before references are resolved.
    dir.write("scenes/Fight.json", R"({"name": "Fight", "children": [
        {"name": "Enemies", "children": [
          {"name": "Left", "template": "Cards/Enemies/Slime", "rect": {"anchorMin": [0.5, 0.5]}},
          {"name": "Right", "template": "Cards/Enemies/Slime", "active": false}]}],
        "behaviours": [{"type": "FileProbe", "fields": {"Target": "Enemies/Right/CardName"}}]})");
    auto root = load("scenes/Fight.json");
    Node* left = findPath(root.get(), "Enemies/Left");
    Node* right = findPath(root.get(), "Enemies/Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->rect.anchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(left->rect.anchorMax, (Vec2{0.2f, 0.3f}));
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(left->get<FileProbe>()->Target.get(), left->child("CardName"));
    EXPECT_EQ(root->get<FileProbe>()->Target.get(), right->child("CardName"));
}

TEST_F(SceneFiles, ExistsAnswersWithoutThrowing)
{
    dir.write("templates/Cards/Actions/Poison Stab.json", R"({"name": "Poison Stab"})");
    dir.write("templates/Broken.json", R"({"name": "Broken", "behaviours": [{"type": "NoSuchBehaviour"}]})");
    // A well-formed file just outside the templates folder, so ../secret is refused for its path
    // and not for want of a file.
    dir.write("secret.json", R"({"name": "Secret"})");
    EXPECT_TRUE(templates.exists("Cards/Actions/Poison Stab"));
    // Broken is there as a file but names an unknown behaviour, so exists answers whether a
    // template can be loaded, not just whether a file is present. The other entries cover an
    // unknown name, paths that leave the folder or are absolute, empty segments, a written-out
    // extension and a backslash.
    for (const char* path : {"Cards/Actions/Nope", "Broken", "../secret", "/etc/passwd", "Cards//Actions", "Cards/", "",
                             "Cards/Actions/Poison Stab.json", "Cards\\Actions"}) {
        EXPECT_NO_THROW(EXPECT_FALSE(templates.exists(path)) << path);
    }
    // instantiate has no false to return, so the same path is an error there.
    EXPECT_THROW(templates.instantiate("../secret"), SceneError);
}

// `levels` nodes, each the only child of the one above it.
std::string nestedNodes(int levels)
{
    // nestedNodes(2) gives n, inside it n, inside it leaf: levels + 1 nodes. Each level opens an
    // object and an array, so the brackets nest 2 * levels + 1 deep.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// The reader recurses once a level: a file nested thousands deep overflowed the stack. It is refused
// naming the file, whether it is a scene, a template or a template a scene instantiates; anything the
// game's own files do (they nest about 20 deep) still loads.
TEST_F(SceneFiles, NestingBeyondTheLimitIsAnErrorNamingTheFileNotACrash)
{
    dir.write("Deep.json", nestedNodes(20000));
    try {
        load("Deep.json");
        // ADD_FAILURE lets the test go on to the template and bracket cases; FAIL would end it
        // here.
        ADD_FAILURE() << "a scene 20000 levels deep loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "Deep.json").string() + ": nests more than 200 levels deep"),
                  std::string::npos)
            << e.what();
    }

    dir.write("templates/Cards/Enemies/Deep.json", nestedNodes(20000));
    EXPECT_FALSE(templates.exists("Cards/Enemies/Deep"));
    try {
        templates.instantiate("Cards/Enemies/Deep");
        ADD_FAILURE() << "a template 20000 levels deep loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Cards/Enemies/Deep.json"), std::string::npos) << e.what();
    }

    dir.write("Uses.json", R"({"name": "Uses", "children": [{"name": "E", "template": "Cards/Enemies/Deep"}]})");
    EXPECT_THROW(load("Uses.json"), SceneError);

    // A single node whose extra key holds 100,000 nested arrays, so a count of nodes alone would
    // let it through.
    dir.write("Brackets.json",
              R"({"name": "B", "comment": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_THROW(load("Brackets.json"), SceneError) << "nesting outside the nodes counts too";

    // 90 levels make 91 nodes and brackets 181 deep, under the limit of 200 whichever of the two
    // is counted.
    dir.write("Fine.json", nestedNodes(90));
    EXPECT_NO_THROW(load("Fine.json"));
}

// Names in files are relative to the temporary folder. The pieces in expected are looked for one
// by one, so the wording between them is free.
struct BadFile {
    const char* what;
    std::map<std::string, std::string> files;  // the scene is scenes/Main.json
    std::vector<std::string> expected;         // pieces the one-line message must hold
};

// gtest finds this through the type's namespace, so a failing case prints its label rather than
// the bytes of the struct.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.what; }

// Main.json wraps the node under test as the child "Panel" of the root "Main".
std::string sceneWith(const std::string& panel)
{
    // The caller's JSON must be one whole node object; when named Panel it ends up at path
    // Main/Panel. Its sibling Other has a text but no behaviours, so a reference to it can fail
    // for lack of a FileProbe and not only for lack of a node.
    return R"({"name": "Main", "children": [{"name": "Other", "text": {}}, )" + panel + "]}";
}

const BadFile kBadFiles[] = {
    {"unknown field",
     {{"scenes/Main.json",
       sceneWith(R"({"name": "Panel", "behaviours": [{"type": "FileProbe", "fields": {"Cuont": 1}}]})")}},
     {"Main.json", "node 'Main/Panel'", "FileProbe.Cuont", "unknown field"}},
    {"string for an integer",
     {{"scenes/Main.json",
       sceneWith(R"({"name": "Panel", "behaviours": [{"type": "FileProbe", "fields": {"Count": "5"}}]})")}},
     {"Main.json", "node 'Main/Panel'", "FileProbe.Count", "expected an integer"}},
    {"fraction for an integer",
     {{"scenes/Main.json",
       sceneWith(R"({"name": "Panel", "behaviours": [{"type": "FileProbe", "fields": {"Count": 1.5}}]})")}},
     {"Main.json", "node 'Main/Panel'", "FileProbe.Count", "expected an integer"}},
    {"number in a string list",
     {{"scenes/Main.json",
       sceneWith(R"({"name": "Panel", "behaviours": [{"type": "FileProbe", "fields": {"Names": ["a", 2]}}]})")}},
     {"Main.json", "node 'Main/Panel'", "FileProbe.Names"}},
    {"unresolved reference",
     {{"scenes/Main.json",
       sceneWith(R"({"name": "Panel", "behaviours": [{"type": "FileProbe", "fields": {"Target": "HUD/Nope"}}]})")}},
     {"Main.json", "node 'Main/Panel'", "FileProbe.Target", "no node at path 'HUD/Nope'"}},
    {"reference without the element it needs",
     {{"scenes/Main.json",
       sceneWith(R"({"name": "Panel", "behaviours": [{"type": "FileProbe", "fields": {"Label": "Panel"}}]})")}},
     {"Main.json", "node 'Main/Panel'", "FileProbe.Label", "has no text label"}},
    {"reference to a node without the behaviour",
     {{"scenes/Main.json",
       sceneWith(R"({"name": "Panel", "behaviours": [{"type": "FileProbe", "fields": {"Peer": "Other"}}]})")}},
     {"Main.json", "node 'Main/Panel'", "FileProbe.Peer", "has no FileProbe"}},
    {"missing template",
     {{"scenes/Main.json",
       sceneWith(R"({"name": "Panel", "children": [{"name": "Enemy", "template": "Cards/Enemies/Nope"}]})")}},
     {"Main.json", "node 'Main/Panel/Enemy'", "field 'template'", "Cards/Enemies/Nope"}},
    {"unknown behaviour",
     {{"scenes/Main.json", sceneWith(R"({"name": "Panel", "behaviours": [{"type": "Nobody"}]})")}},
     {"Main.json", "node 'Main/Panel'", "unknown behaviour 'Nobody'"}},
    {"misspelt node key",
     {{"scenes/Main.json", sceneWith(R"({"name": "Panel", "chidlren": []})")}},
     {"Main.json", "node 'Main/Panel'", "field 'chidlren'"}},
    {"misspelt element key",
     {{"scenes/Main.json", sceneWith(R"({"name": "Panel", "text": {"colour": [1, 1, 1]}})")}},
     {"Main.json", "node 'Main/Panel'", "field 'text.colour'"}},
    {"colour with two numbers",
     {{"scenes/Main.json", sceneWith(R"({"name": "Panel", "image": {"color": [1, 1]}})")}},
     {"Main.json", "node 'Main/Panel'", "field 'image.color'"}},
    {"call to a missing operation",
     {{"scenes/Main.json", sceneWith(R"({"name": "Panel", "behaviours": [{"type": "FileProbe"}],
        "button": {"onClick": [{"target": "Panel", "behaviour": "FileProbe", "method": "Fire"}]}})")}},
     {"Main.json", "node 'Main/Panel'", "button.onClick", "no bindable method 'Fire'"}},
    {"nameless node", {{"scenes/Main.json", sceneWith(R"({"tag": "x"})")}}, {"Main.json", "field 'name'"}},
    {"syntax error",
     {{"scenes/Main.json", "{\"name\": \"Main\",\n \"children\": [}"}},
     {"Main.json", "not valid JSON", "line 2"}},
    {"fault inside an included file names that file",
     {{"scenes/Main.json", sceneWith(R"({"name": "Panel", "include": "Parts/Panel"})")},
      {"scenes/Parts/Panel.json",
       R"({"name": "Panel", "behaviours": [{"type": "FileProbe", "fields": {"Target": "Gone"}}]})"}},
     {"Parts/Panel.json", "node 'Main/Panel'", "FileProbe.Target", "no node at path 'Gone'"}},
    {"include of a missing file",
     {{"scenes/Main.json", sceneWith(R"({"name": "Panel", "include": "Parts/Absent"})")}},
     {"Main.json", "node 'Main/Panel'", "field 'include'", "Absent.json"}},
};

class SceneFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneFileErrors, OneLineNamesFileNodeAndField)
{
    test::TempDir dir;
    TemplateLibrary templates(dir / "templates");
    for (const auto& [name, text] : GetParam().files) dir.write(name, text);
    try {
        loadSceneFile((dir / "scenes/Main.json").string(), &templates);
        FAIL() << GetParam().what << ": loaded without an error";
    } catch (const SceneError& e) {
        std::string message = e.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        for (const auto& piece : GetParam().expected)
            EXPECT_NE(message.find(piece), std::string::npos)
                << GetParam().what << ": '" << piece << "' not in: " << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFileErrors, ::testing::ValuesIn(kBadFiles), test::PrintedCaseName{});

TEST_F(SceneFiles, DumpWritesDeclaredFieldsAndReferencesAsPaths)
{
    dir.write("templates/Cards/Enemies/Slime.json", kSlimeTemplate);
    auto card = templates.instantiate("Cards/Enemies/Slime");
    auto dump = dumpTree(*card);
    EXPECT_EQ(dump["name"], "Slime");
    EXPECT_EQ(dump["children"][0]["text"]["text"], "Slime");
    const auto& fields = dump["behaviours"][0]["fields"];
    EXPECT_EQ(dump["behaviours"][0]["type"], "FileProbe");
    EXPECT_EQ(fields["Count"], 12);
    // The dump gives references in the form the template had them: paths from the dumped root,
    // with "." for the root itself.
    EXPECT_EQ(fields["Target"], "CardName");
    EXPECT_EQ(fields["Peer"], ".");
    EXPECT_TRUE(fields["Slots"].empty());
    // empty() is also true for a JSON null, so the type is checked as well.
    EXPECT_TRUE(fields["Slots"].is_array());
}

}  // namespace
}  // namespace mh
