/*
 * Turns scene JSON into a tree of nodes, and a tree back into JSON. Text is measured for nesting
 * and parsed, then a Parser builds nodes depth first while a FieldReader fills the fields that
 * behaviours declare. Node paths met on the way are queued, since their targets may come later in
 * the file; they are looked up once the tree stands, so a build has to end with that step.
 * SceneBuild drives the same parser in small steps for a caller that spreads the work out. The
 * dump walks a finished tree, with a FieldWriter visiting the same declared fields.
 */
#include "scene/SceneFile.h"

#include "platform/RegularFile.h"
#include "scene/Behaviour.h"
#include "scene/BehaviourRegistry.h"
#include "scene/Templates.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

namespace mh {

using nlohmann::json;

namespace {

// One reference waiting for the whole tree to exist.
struct PendingRef {
    // Points into a field of an attached behaviour, or at an element of a vector field. Neither
    // may move before resolve writes through it, so a vector field gets its full size before its
    // elements are queued.
    NodeRef* slot;
    std::string path;
    // What the target must carry. It can be checked only in resolve, because the target may not
    // have been parsed when the field is read.
    RefRequirement requirement;
    std::string where;   // "node 'HUD' field 'Map'"
    std::string source;  // the file that holds the field: an include's own file, not the scene's
};

// A button, toggle or pointer call waiting for its target. The path, behaviour and method stay in
// the call itself; the strings here are for messages.
struct PendingCall {
    // Points into the event's own list, so the list must not grow between queueing and resolve.
    PersistentCall* call;
    std::string where;
    std::string source;
};

// The reader recurses once for each level a file nests: thousands of levels would overflow the
// stack. The game's own files nest about 20 deep.
constexpr int kMaxNesting = 200;

// How deep arrays and objects nest in `text`; whether it is JSON at all is the parser's to say.
int nestingDepth(const std::string& text)
{
    // A stray closer can take the depth below zero. That lowers the count only for text the parser
    // refuses at that closer anyway.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that in "a\"[" the inner quote does not end the
            // string and the bracket is not counted. A backslash at the very end moves past the
            // text and ends the loop.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counts before comparing: [[1],{}] goes 1, 2, 1, 2, 1, 0 and gives 2. A plain number
            // or string gives 0.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Parses a whole file; on a syntax error says where, without nlohmann's "[json.exception...] " prefix.
bool parseJson(const std::string& text, json& out, std::string& error)
{
    // Runs on the raw text, before any json value is built. Exactly 200 levels pass and 201 are
    // refused.
    if (nestingDepth(text) > kMaxNesting) {
        error = "nests more than " + std::to_string(kMaxNesting) + " levels deep";
        return false;
    }
    try {
        // The whole text must be one JSON value; anything but white space after it is a syntax
        // error too.
        out = json::parse(std::string_view(text));
        return true;
    } catch (const json::exception& e) {  // bad syntax, and numbers beyond a double (1e999)
        std::string what = e.what();
        auto close = what.find("] ");
        error = "not valid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
        return false;
    }
}

// "." names the root itself, so that a field can point at the file's own top node (an empty
// path in a field means no reference at all).
Node* resolvePath(Node& root, const std::string& path) { return path == "." ? &root : findPath(&root, path); }

// The path is empty when something fails before a root name is known, for example when the file
// holds an array; "<root>" then stands in for it.
std::string describeNode(const std::string& nodePath)
{
    return "node '" + (nodePath.empty() ? std::string("<root>") : nodePath) + "'";
}

// One parser serves one root. The pending lists fill up as nodes are parsed and are not emptied by
// resolve, and they hold raw pointers into the nodes, so the tree must stay alive until resolve
// has run.
class Parser {
public:
    // `templates` may be null: a node with a "template" key is then an error, and everything else
    // parses as usual. The parser keeps the pointer without owning it.
    Parser(std::string source, TemplateLibrary* templates) : source_(std::move(source)), templates_(templates) {}

    // Progress covers the root's direct children alone, because parseNode does not hand the
    // callback on to deeper levels.
    std::unique_ptr<Node> parseRoot(const json& j, const std::function<void(float)>& progress)
    {
        if (!j.is_object()) fail("", "", "the file must hold one JSON object, the root node");
        auto root = parseNode(j, "", progress);
        // Has to come after the last child: a field near the top of the file may name a node near
        // its end.
        resolve(*root);
        return root;
    }

    // The root without its children, which parseRootChild adds one at a time; then finishRoot.
    std::unique_ptr<Node> parseRootAlone(const json& j)
    {
        if (!j.is_object()) fail("", "", "the file must hold one JSON object, the root node");
        // With children turned off, parseNode still checks that "children" is an array, so the
        // caller can count and index it afterwards.
        return parseNode(j, "", {}, false);
    }
    // Passing the root's name gives the child the same message path as in a whole parse. Message
    // paths start with the root's name, while paths written in fields start below it: for a root
    // "Game", messages say 'Game/HUD' where a field says "HUD".
    void parseRootChild(Node& root, const json& child) { root.addChild(parseNode(child, root.name())); }
    void finishRoot(Node& root) { resolve(root); }

    // Builds "file: node 'Game/HUD' field 'tag': message" and throws. The file is the one being
    // read at that moment, so inside an include it is the include's. Since it does not return,
    // code after a failed check may rely on the check.
    [[noreturn]] void fail(const std::string& nodePath, const std::string& field, const std::string& message) const
    {
        std::string where = source_ + ": " + describeNode(nodePath);
        if (!field.empty()) where += " field '" + field + "'";
        throw SceneError(where + ": " + message);
    }

private:
    // Settles the name and the keys first, then either hands over to parseInclude or fills a new
    // node or template instance, and recurses for the children. The path it extends is used for
    // messages, not for lookups.
    std::unique_ptr<Node> parseNode(const json& j, const std::string& parentPath,
                                    const std::function<void(float)>& progress = {}, bool withChildren = true)
    {
        if (!j.is_object()) fail(parentPath, "", "a child must be a JSON object");
        // Reading a missing key from a const json with [] is undefined, so contains goes first,
        // here and below. A missing or wrongly typed name becomes empty for now, and the check
        // that follows reports it against the parent.
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!j.contains("name") || !j["name"].is_string() || name.empty())
            fail(parentPath, "name", "every node needs a non-empty string name");
        // The slash separates the steps of a node path, so a node with one in its name could not
        // be reached by path.
        if (name.find('/') != std::string::npos) fail(path, "name", "a node name cannot contain '/'");

        // "comment" is accepted and not read, which lets files carry notes. Any key outside the
        // set is an error, so a misspelt "childern" is reported instead of quietly losing a
        // subtree.
        static const std::set<std::string> nodeKeys = {"name",       "tag",      "active",   "rect",    "text",
                                                       "image",      "button",   "toggle",   "audio",   "pointer",
                                                       "behaviours", "children", "template", "include", "comment"};
        for (const auto& [key, value] : j.items())
            if (!nodeKeys.count(key)) fail(path, key, "unknown node key");

        // Comes before any node is made, since everything about an included node is written in its
        // own file.
        if (j.contains("include")) return parseInclude(j, parentPath, path);

        std::unique_ptr<Node> node;
        if (j.contains("template")) {
            if (!j["template"].is_string()) fail(path, "template", "must be a resource path string");
            if (!templates_) fail(path, "template", "templates are not available here");
            try {
                node = templates_->instantiate(j["template"].get<std::string>());
            } catch (const SceneError& e) {
                // Throws again with this node and this file in front, so that the message shows
                // which scene node asked for the template as well as what went wrong inside it.
                fail(path, "template", e.what());
            }
            if (j.contains("behaviours") || j.contains("children"))
                fail(path, "template", "a template instance may only change name, tag, active and rect");
            // The instance takes the name written in this file, because paths and sibling lookups
            // here go by that name.
            node->setName(name);
        } else {
            node = std::make_unique<Node>(name);
        }

        // Absent keys are skipped, not reset: a new node keeps its defaults and a template
        // instance keeps what the template gave it.
        if (j.contains("tag")) node->setTag(string(j["tag"], path, "tag"));
        if (j.contains("active")) node->setActive(boolean(j["active"], path, "active"));
        if (j.contains("rect")) parseRect(j["rect"], *node, path);
        if (j.contains("text")) parseText(j["text"], node->addText(), path);
        if (j.contains("image")) parseImage(j["image"], node->addImage(), path);
        if (j.contains("button")) parseButton(j["button"], node->addButton(), path);
        if (j.contains("toggle")) parseToggle(j["toggle"], node->addToggle(), path);
        if (j.contains("audio")) parseAudio(j["audio"], node->addAudio(), path);
        if (j.contains("pointer")) parsePointer(j["pointer"], node->addPointerEvents(), path);
        if (j.contains("behaviours")) {
            if (!j["behaviours"].is_array()) fail(path, "behaviours", "must be an array");
            for (const auto& b : j["behaviours"]) parseBehaviour(b, *node, path);
        }
        if (j.contains("children")) {
            // The array check stands outside the withChildren test on purpose: SceneBuild depends
            // on it before walking the same array itself.
            const json& children = j["children"];
            if (!children.is_array()) fail(path, "children", "must be an array");
            std::size_t done = 0;
            if (withChildren)
                for (const auto& c : children) {
                    node->addChild(parseNode(c, path));
                    // Called after a child and its whole subtree are attached: four children
                    // report 0.25, 0.5, 0.75 and 1. An empty array makes no call, so there is no
                    // division by zero.
                    if (progress) progress(static_cast<float>(++done) / static_cast<float>(children.size()));
                }
        }
        return node;
    }

    // A node kept in a file of its own (assets/scenes/Game/Map.json), parsed as part of this scene:
    // its references are paths from this scene's root like any other node's.
    std::unique_ptr<Node> parseInclude(const json& j, const std::string& parentPath, const std::string& path)
    {
        // The name has been checked and "include" is present, so a size of two means there is no
        // other key, not even a comment.
        if (j.size() != 2) fail(path, "include", "an include names the node and the file, nothing else");
        std::string include = string(j["include"], path, "include");
        if (!TemplateLibrary::isValidPath(include))
            fail(path, "include", "not a plain resource path: '" + include + "'");
        // Counts the includes open at once, not their total, since the count drops again after
        // each one. Eight open includes pass and a ninth is refused, which ends a file that
        // includes itself.
        if (++includeDepth_ > 8) fail(path, "include", "includes nest too deep (a cycle?)");
        // Looked up beside the file that holds the include. From assets/scenes/Game.json,
        // "Game/Map" is assets/scenes/Game/Map.json; inside that file, "Tile" would be
        // assets/scenes/Game/Tile.json.
        auto file = std::filesystem::path(source_).parent_path() / (include + ".json");
        FileRead read = readRegularFile(file, kMaxSceneFileBytes);
        if (!read.ok()) fail(path, "include", "cannot read " + file.string() + ": " + read.reason);
        json included;
        std::string syntax;
        if (!parseJson(read.text, included, syntax)) fail(path, "include", file.string() + ": " + syntax);
        // Both files state the name and must agree, so the path of the node can be read off the
        // including file. The comparison is between JSON values, so a name that is not a string
        // fails here too.
        if (!included.is_object() || !included.contains("name") || included["name"] != j["name"])
            fail(path, "include", file.string() + " must hold one node named '" + j["name"].get<std::string>() + "'");
        std::string outer = source_;
        // While the included file is read, messages name it and includes nested in it start from
        // its directory. Queued references copy this string, because by the time they are resolved
        // it is back to the outer file.
        source_ = file.string();
        // Given the parent's path, since parseNode appends the name itself; `path` would produce
        // "Game/Map/Map". Neither the progress callback nor a request to leave out children comes
        // this far, so an included subtree is built in one go.
        auto node = parseNode(included, parentPath);
        source_ = outer;
        --includeDepth_;
        return node;
    }

    // The typed readers do not convert: a number is not accepted as a string, nor 1 as true. The
    // error shows the value found.
    std::string string(const json& v, const std::string& path, const std::string& field) const
    {
        if (!v.is_string()) fail(path, field, "expected a string, found " + v.dump());
        return v.get<std::string>();
    }
    bool boolean(const json& v, const std::string& path, const std::string& field) const
    {
        if (!v.is_boolean()) fail(path, field, "expected true or false, found " + v.dump());
        return v.get<bool>();
    }
    // Accepts whole numbers as well as fractions, and narrows them to float.
    float number(const json& v, const std::string& path, const std::string& field) const
    {
        if (!v.is_number()) fail(path, field, "expected a number, found " + v.dump());
        return v.get<float>();
    }
    int integer(const json& v, const std::string& path, const std::string& field) const
    {
        // 3 is an integer here and 3.0 is not, because the JSON library stores them as different
        // kinds.
        if (!v.is_number_integer()) fail(path, field, "expected an integer, found " + v.dump());
        // Read wide and tested before narrowing, so 3000000000 is refused and does not wrap to a
        // negative int.
        long long i = v.get<long long>();
        if (i < INT32_MIN || i > INT32_MAX) fail(path, field, "integer out of range: " + v.dump());
        return static_cast<int>(i);
    }
    // Both counts are inclusive, and giving the same number twice asks for an exact length.
    // Callers index the result on the strength of this check.
    std::vector<float> numbers(const json& v, std::size_t minCount, std::size_t maxCount, const std::string& path,
                               const std::string& field) const
    {
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
            fail(path, field,
                 "expected an array of " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                     " numbers, found " + v.dump());
        std::vector<float> out;
        for (const auto& e : v) out.push_back(number(e, path, field));
        return out;
    }
    Vec2 vec2(const json& v, const std::string& path, const std::string& field) const
    {
        auto n = numbers(v, 2, 2, path, field);
        return {n[0], n[1]};
    }
    // "#rrggbb" or "#rrggbbaa", as the sprite files write their colours.
    Color hexColor(const json& v, const std::string& path, const std::string& field) const
    {
        // The callers have already established that `v` is a string.
        const std::string text = v.get<std::string>();
        // Looks from the second character on. Testing the digits here keeps stoi below from
        // throwing, or from accepting a sign or a space as part of a pair.
        const bool digits = text.size() > 1 && text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (text.empty() || text[0] != '#' || !digits || (text.size() != 7 && text.size() != 9))
            fail(path, field, "expected a colour as #rrggbb or #rrggbbaa, found \"" + text + "\"");
        // Reads the two hex digits at `at`. For "#ff8000" positions 1, 3 and 5 give 255, 128 and
        // 0, and with seven characters in all the alpha becomes 255.
        auto byte = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); };
        return Color::fromBytes(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
    }
    // Array components are taken as they stand, with 1 for full strength, and a missing alpha is
    // opaque. colorBytes reads the same array on a scale of 255.
    Color color(const json& v, const std::string& path, const std::string& field) const
    {
        if (v.is_string()) return hexColor(v, path, field);
        auto n = numbers(v, 3, 4, path, field);
        return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
    }
    Color colorBytes(const json& v, const std::string& path, const std::string& field) const
    {
        if (v.is_string()) return hexColor(v, path, field);
        auto n = numbers(v, 3, 4, path, field);
        // Checked before the conversion: a float outside int's range has no int value at all.
        for (float byte : n)
            if (!(byte >= 0.0f && byte <= 255.0f)) fail(path, field, "expected bytes from 0 to 255, found " + v.dump());
        // The conversion drops fractions, so 127.9 becomes 127.
        return Color::fromBytes(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                                n.size() > 3 ? static_cast<int>(n[3]) : 255);
    }

    // Confirms that the element is an object, then refuses unknown keys under a dotted name such
    // as "rect.anchorMn". The element parsers call it first and can then test the optional keys
    // one by one.
    void checkKeys(const json& j, const std::set<std::string>& allowed, const std::string& path,
                   const std::string& element) const
    {
        if (!j.is_object()) fail(path, element, "must be a JSON object");
        for (const auto& [key, value] : j.items())
            if (!allowed.count(key)) fail(path, element + "." + key, "unknown key");
    }

    void parseRect(const json& j, Node& node, const std::string& path) const
    {
        checkKeys(j, {"anchorMin", "anchorMax", "offsetMin", "offsetMax", "rotation", "scale"}, path, "rect");
        if (j.contains("anchorMin")) node.rect.anchorMin = vec2(j["anchorMin"], path, "rect.anchorMin");
        if (j.contains("anchorMax")) node.rect.anchorMax = vec2(j["anchorMax"], path, "rect.anchorMax");
        if (j.contains("offsetMin")) node.rect.offsetMin = vec2(j["offsetMin"], path, "rect.offsetMin");
        if (j.contains("offsetMax")) node.rect.offsetMax = vec2(j["offsetMax"], path, "rect.offsetMax");
        if (j.contains("rotation")) {
            // A bare number is a turn about z, the usual case on a flat screen: 90 means the same
            // as [0, 0, 90].
            if (j["rotation"].is_number()) {
                node.rect.setEulerAngles({0, 0, number(j["rotation"], path, "rect.rotation")});
            } else {
                auto n = numbers(j["rotation"], 3, 3, path, "rect.rotation");
                node.rect.setEulerAngles({n[0], n[1], n[2]});
            }
        }
        if (j.contains("scale")) {
            auto n = numbers(j["scale"], 2, 3, path, "rect.scale");
            // Two numbers scale x and y and leave z at 1.
            node.rect.scale = {n[0], n[1], n.size() > 2 ? n[2] : 1.0f};
        }
    }

    void parseText(const json& j, Text& text, const std::string& path) const
    {
        checkKeys(j, {"text", "color", "size", "align", "bold", "decoration"}, path, "text");
        if (j.contains("text")) text.text = string(j["text"], path, "text.text");
        if (j.contains("color")) text.color = color(j["color"], path, "text.color");
        if (j.contains("size")) text.fontSize = number(j["size"], path, "text.size");
        if (j.contains("bold")) text.bold = boolean(j["bold"], path, "text.bold");
        if (j.contains("decoration")) text.decoration = boolean(j["decoration"], path, "text.decoration");
        // Another word is an error, not a fall back to the default alignment.
        if (j.contains("align")) {
            std::string a = string(j["align"], path, "text.align");
            if (a == "left") text.align = TextAlign::Left;
            else if (a == "center") text.align = TextAlign::Center;
            else if (a == "right") text.align = TextAlign::Right;
            else fail(path, "text.align", "expected left, center or right, found \"" + a + "\"");
        }
    }

    void parseImage(const json& j, Image& image, const std::string& path) const
    {
        checkKeys(j, {"color", "sprite", "fill", "fillMethod", "raycast"}, path, "image");
        if (j.contains("color")) image.color = color(j["color"], path, "image.color");
        if (j.contains("sprite")) image.sprite = string(j["sprite"], path, "image.sprite");
        if (j.contains("fill")) image.fillAmount = number(j["fill"], path, "image.fill");
        if (j.contains("raycast")) image.raycastTarget = boolean(j["raycast"], path, "image.raycast");
        if (j.contains("fillMethod")) {
            std::string m = string(j["fillMethod"], path, "image.fillMethod");
            if (m == "none") image.fillMethod = FillMethod::None;
            else if (m == "horizontal") image.fillMethod = FillMethod::Horizontal;
            else if (m == "vertical") image.fillMethod = FillMethod::Vertical;
            else fail(path, "image.fillMethod", "expected none, horizontal or vertical, found \"" + m + "\"");
        }
    }

    // Not const, unlike the text and image parsers, because the calls it reads are added to the
    // pending list.
    void parseButton(const json& j, Button& button, const std::string& path)
    {
        checkKeys(j, {"colors", "interactable", "face", "onClick"}, path, "button");
        if (j.contains("interactable")) button.interactable = boolean(j["interactable"], path, "button.interactable");
        if (j.contains("face")) button.face = string(j["face"], path, "button.face");
        if (j.contains("colors")) {
            // Button colours are on the byte scale, unlike text and image colours: full red is
            // [255, 0, 0] here and [1, 0, 0] there. A hex string works in both.
            const json& c = j["colors"];
            checkKeys(c, {"normal", "highlighted", "pressed"}, path, "button.colors");
            if (c.contains("normal")) button.colors.normal = colorBytes(c["normal"], path, "button.colors.normal");
            if (c.contains("highlighted"))
                button.colors.highlighted = colorBytes(c["highlighted"], path, "button.colors.highlighted");
            if (c.contains("pressed")) button.colors.pressed = colorBytes(c["pressed"], path, "button.colors.pressed");
        }
        if (j.contains("onClick")) parseCalls(j["onClick"], button.onClick.persistent, path, "button.onClick");
    }

    void parseToggle(const json& j, Toggle& toggle, const std::string& path)
    {
        checkKeys(j, {"isOn", "interactable", "onValueChanged"}, path, "toggle");
        // Uses the setter that does not notify: this is loading, not a change by the player, and
        // the calls parsed below have no target until resolve.
        if (j.contains("isOn")) toggle.setIsOnWithoutNotify(boolean(j["isOn"], path, "toggle.isOn"));
        if (j.contains("interactable")) toggle.interactable = boolean(j["interactable"], path, "toggle.interactable");
        if (j.contains("onValueChanged"))
            parseCalls(j["onValueChanged"], toggle.onValueChanged.persistent, path, "toggle.onValueChanged");
    }

    void parseAudio(const json& j, AudioSource& audio, const std::string& path) const
    {
        checkKeys(j, {"clip", "volume", "pitch"}, path, "audio");
        if (j.contains("clip")) audio.clip = string(j["clip"], path, "audio.clip");
        if (j.contains("volume")) audio.volume = number(j["volume"], path, "audio.volume");
        if (j.contains("pitch")) audio.pitch = number(j["pitch"], path, "audio.pitch");
    }

    void parsePointer(const json& j, PointerEvents& pointer, const std::string& path)
    {
        checkKeys(j, {"onEnter", "onExit"}, path, "pointer");
        if (j.contains("onEnter")) parseCalls(j["onEnter"], pointer.onEnter.persistent, path, "pointer.onEnter");
        if (j.contains("onExit")) parseCalls(j["onExit"], pointer.onExit.persistent, path, "pointer.onExit");
    }

    void parseCalls(const json& j, BlockVector<PersistentCall>& calls, const std::string& path,
                    const std::string& field)
    {
        if (!j.is_array()) fail(path, field, "must be an array of calls");
        // A template instance's event already holds the template's calls, resolved inside the
        // template; only the calls written here are resolved against this file.
        const std::size_t firstNew = calls.size();
        for (const auto& c : j) {
            checkKeys(c, {"target", "behaviour", "method", "argument"}, path, field);
            // A call without a target keeps an empty path, which resolve takes as the root itself.
            // In a behaviour's field an empty path means no node instead.
            std::string targetPath = c.contains("target") ? string(c["target"], path, field + ".target") : "";
            std::string behaviour = c.contains("behaviour") ? string(c["behaviour"], path, field + ".behaviour") : "";
            std::string method = c.contains("method") ? string(c["method"], path, field + ".method") : "";
            // Both are needed to find what to run, and an empty string counts as missing.
            if (behaviour.empty() || method.empty()) fail(path, field, "a call needs a behaviour and a method");
            Value argument;
            if (c.contains("argument")) {
                // Integers are tested before numbers in general, because an integer is also a
                // number: 5 stays an int and 5.0 becomes a float. Null, arrays and objects are
                // refused.
                const json& a = c["argument"];
                if (a.is_boolean()) argument = a.get<bool>();
                else if (a.is_number_integer()) argument = integer(a, path, field + ".argument");
                else if (a.is_number()) argument = a.get<float>();
                else if (a.is_string()) argument = a.get<std::string>();
                else fail(path, field + ".argument", "expected a number, string or boolean");
            }
            calls.emplace_back(NodeRef{}, std::move(targetPath), std::move(behaviour), std::move(method),
                               std::move(argument));
        }
        // Addresses are taken after the last insertion, because growing the list can move its
        // elements. With two calls from a template and one written here, firstNew is 2 and just
        // the call at index 2 is queued.
        for (std::size_t i = firstNew; i < calls.size(); ++i)
            pendingCalls_.push_back({&calls[i], describeNode(path) + " field '" + field + "'", source_});
    }

    // Defined below FieldReader, which it needs as a complete type.
    void parseBehaviour(const json& j, Node& node, const std::string& path);

    // Fills in fields first, then calls, and throws at the first one that cannot be met. Paths
    // start from the scene's root for included files too, while messages use the source kept with
    // the entry.
    void resolve(Node& root)
    {
        for (const auto& ref : pendingRefs_) {
            // An empty path clears the field, whatever the requirement says.
            if (ref.path.empty()) {
                *ref.slot = NodeRef{};
                continue;
            }
            Node* target = resolvePath(root, ref.path);
            if (!target) throw SceneError(ref.source + ": " + ref.where + ": no node at path '" + ref.path + "'");
            // A target of the wrong kind, such as a node without a label where a label is needed,
            // is reported at load time and not when the behaviour first uses it.
            if (!meets(*target, ref.requirement))
                throw SceneError(ref.source + ": " + ref.where + ": node '" + ref.path + "' has no " +
                                 describe(ref.requirement));
            *ref.slot = target;
        }
        for (const auto& pending : pendingCalls_) {
            PersistentCall& call = *pending.call;
            Node* target = resolvePath(root, call.targetPath());
            std::string where = pending.source + ": " + pending.where;
            if (!target) throw SceneError(where + ": no node at path '" + call.targetPath() + "'");
            // Checked in steps so that the message tells a wrong path, a missing behaviour and a
            // missing method apart.
            Behaviour* b = target->behaviourByType(call.behaviour());
            if (!b) throw SceneError(where + ": node '" + call.targetPath() + "' has no " + call.behaviour());
            if (!hasMethod(*b, call.method()))
                throw SceneError(where + ": " + call.behaviour() + " has no bindable method '" + call.method() + "'");
            call.target = target;
        }
    }

    // Lets the behaviour list its methods to a visitor that compares names. The visit does not
    // stop at a match, so the answer is kept in `found`.
    static bool hasMethod(Behaviour& b, const std::string& name)
    {
        struct Finder final : MethodVisitor {
            const std::string& wanted;
            bool found = false;
            explicit Finder(const std::string& w) : wanted(w) {}
            // The callable that comes with the name is left alone: asking whether a method exists
            // must not run it.
            void method(std::string_view n, const std::function<void(const Value&)>&) override
            {
                if (n == wanted) found = true;
            }
        } finder(name);
        b.methods(finder);
        return finder.found;
    }

    static bool meets(const Node& n, const RefRequirement& r)
    {
        switch (r.kind) {
        case RefRequirement::Kind::Any: return true;
        case RefRequirement::Kind::Text: return n.text() != nullptr;
        case RefRequirement::Kind::Image: return n.image() != nullptr;
        case RefRequirement::Kind::Button: return n.button() != nullptr;
        case RefRequirement::Kind::Toggle: return n.toggle() != nullptr;
        case RefRequirement::Kind::Audio: return n.audio() != nullptr;
        case RefRequirement::Kind::Behaviour: return n.behaviourByType(r.behaviour) != nullptr;
        }
        // Reached for a kind without a case above, which then counts as not met.
        return false;
    }
    // Completes the message "node 'HUD' has no ...". The word for Any is not used there, since
    // meets accepts any node for that kind.
    static std::string describe(const RefRequirement& r)
    {
        switch (r.kind) {
        case RefRequirement::Kind::Any: return "node";
        case RefRequirement::Kind::Text: return "text label";
        case RefRequirement::Kind::Image: return "image";
        case RefRequirement::Kind::Button: return "button";
        case RefRequirement::Kind::Toggle: return "toggle";
        case RefRequirement::Kind::Audio: return "audio source";
        case RefRequirement::Kind::Behaviour: return std::string(r.behaviour);
        }
        return "node";
    }

    // FieldReader copies source_ into the references it queues.
    friend class FieldReader;
    // The file being read now: parseInclude swaps it for the length of an include.
    std::string source_;
    TemplateLibrary* templates_;
    std::vector<PendingRef> pendingRefs_;
    std::vector<PendingCall> pendingCalls_;
    int includeDepth_ = 0;
};

// Sets each declared field from the file's "fields" object and notes every reference for later.
class FieldReader final : public FieldVisitor {
public:
    // Holds references to the parser, the JSON fields and the pending list, so a reader must not
    // outlive the parseBehaviour call that makes it.
    FieldReader(Parser& parser, const json& fields, std::string nodePath, std::string behaviour,
                std::vector<PendingRef>& refs)
        : parser_(parser),
          fields_(fields),
          nodePath_(std::move(nodePath)),
          behaviour_(std::move(behaviour)),
          refs_(refs)
    {}

    // The overloads share one pattern: a field missing from the file keeps the value the behaviour
    // was constructed with, and one of the wrong type throws.
    void field(std::string_view name, int& v) override
    {
        if (const json* j = take(name)) v = expectInt(*j, name);
    }
    void field(std::string_view name, float& v) override
    {
        if (const json* j = take(name)) {
            if (!j->is_number()) bad(name, "a number", *j);
            v = j->get<float>();
        }
    }
    void field(std::string_view name, bool& v) override
    {
        if (const json* j = take(name)) {
            if (!j->is_boolean()) bad(name, "true or false", *j);
            v = j->get<bool>();
        }
    }
    void field(std::string_view name, std::string& v) override
    {
        if (const json* j = take(name)) {
            if (!j->is_string()) bad(name, "a string", *j);
            v = j->get<std::string>();
        }
    }
    // Takes arrays of numbers, not the hex strings that element colours accept.
    void field(std::string_view name, Color& v) override
    {
        if (const json* j = take(name)) {
            if (!j->is_array() || j->size() < 3 || j->size() > 4) bad(name, "a colour [r, g, b, a]", *j);
            // Starting from ones makes a missing alpha opaque: [1, 0, 0] becomes 1, 0, 0, 1.
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < j->size(); ++i) {
                if (!(*j)[i].is_number()) bad(name, "a colour [r, g, b, a]", *j);
                c[i] = (*j)[i].get<float>();
            }
            v = {c[0], c[1], c[2], c[3]};
        }
    }
    void field(std::string_view name, std::vector<std::string>& v) override
    {
        if (const json* j = take(name)) {
            if (!j->is_array()) bad(name, "an array of strings", *j);
            // The file's list replaces the default list instead of adding to it, here and in the
            // number lists below.
            v.clear();
            for (const auto& e : *j) {
                if (!e.is_string()) bad(name, "an array of strings", *j);
                v.push_back(e.get<std::string>());
            }
        }
    }
    void field(std::string_view name, std::vector<int>& v) override
    {
        if (const json* j = take(name)) {
            if (!j->is_array()) bad(name, "an array of integers", *j);
            v.clear();
            for (const auto& e : *j) v.push_back(expectInt(e, name));
        }
    }
    void field(std::string_view name, std::vector<float>& v) override
    {
        if (const json* j = take(name)) {
            if (!j->is_array()) bad(name, "an array of numbers", *j);
            v.clear();
            for (const auto& e : *j) {
                if (!e.is_number()) bad(name, "an array of numbers", *j);
                v.push_back(e.get<float>());
            }
        }
    }
    void field(std::string_view name, NodeRef& v, RefRequirement requirement) override
    {
        if (const json* j = take(name)) {
            if (j->is_null()) {
                // Null drops a default reference at once. An empty string has the same effect, but
                // through the queue.
                v = {};
            } else {
                // Stores the field's address, not a node. The behaviour is already attached and
                // held by pointer, so its fields stay put as the tree grows around it.
                if (!j->is_string()) bad(name, "a node path string or null", *j);
                refs_.push_back({&v, j->get<std::string>(), requirement, where(name), parser_.source_});
            }
        }
    }
    void field(std::string_view name, std::vector<NodeRef>& v, RefRequirement requirement) override
    {
        if (const json* j = take(name)) {
            if (!j->is_array()) bad(name, "an array of node paths", *j);
            // Sized in one go before any element's address is queued; adding elements one by one
            // could move those already pointed at.
            v.assign(j->size(), NodeRef{});
            for (std::size_t i = 0; i < j->size(); ++i) {
                if (!(*j)[i].is_string()) bad(name, "an array of node paths", *j);
                refs_.push_back({&v[i], (*j)[i].get<std::string>(), requirement, where(name), parser_.source_});
            }
        }
    }

    // Meant for after the behaviour has declared its fields. A key that no declaration asked for
    // is most likely misspelt, and would otherwise be ignored without a word.
    void checkAllUsed() const
    {
        for (const auto& [key, value] : fields_.items())
            if (!used_.count(key)) parser_.fail(nodePath_, behaviour_ + "." + key, "unknown field of " + behaviour_);
    }

private:
    // Finds a field's value and marks the name as used, or gives null if the file lacks it. The
    // pointer leads into the parsed JSON and is not a copy.
    const json* take(std::string_view name)
    {
        auto it = fields_.find(std::string(name));
        if (it == fields_.end()) return nullptr;
        used_.insert(std::string(name));
        return &*it;
    }
    // The same rule as Parser::integer, but the message names the behaviour and the field. It also
    // serves the elements of integer lists.
    int expectInt(const json& j, std::string_view name) const
    {
        if (!j.is_number_integer()) bad(name, "an integer", j);
        long long i = j.get<long long>();
        if (i < INT32_MIN || i > INT32_MAX) bad(name, "a 32-bit integer", j);
        return static_cast<int>(i);
    }
    [[noreturn]] void bad(std::string_view name, const std::string& expected, const json& found) const
    {
        parser_.fail(nodePath_, behaviour_ + "." + std::string(name),
                     "expected " + expected + ", found " + found.dump());
    }
    // Built when a reference is queued, because the reader and the names it holds are gone by the
    // time resolve may need them.
    std::string where(std::string_view name) const
    {
        return describeNode(nodePath_) + " field '" + behaviour_ + "." + std::string(name) + "'";
    }

    Parser& parser_;
    const json& fields_;
    std::string nodePath_;
    std::string behaviour_;
    std::vector<PendingRef>& refs_;
    // Names the behaviour has asked for and the file has, compared with the file's keys in
    // checkAllUsed.
    std::set<std::string> used_;
};

void Parser::parseBehaviour(const json& j, Node& node, const std::string& path)
{
    checkKeys(j, {"type", "fields"}, path, "behaviours[]");
    if (!j.contains("type") || !j["type"].is_string()) fail(path, "behaviours[].type", "needs a type name");
    std::string type = j["type"].get<std::string>();
    auto behaviour = BehaviourRegistry::instance().create(type);
    if (!behaviour) fail(path, "behaviours[].type", "unknown behaviour '" + type + "'");
    // Static, because the reader keeps a reference to its fields. Both branches below are const
    // json objects, so the reference binds without copying either.
    static const json empty = json::object();
    const json& fields = j.contains("fields") ? j["fields"] : empty;
    if (!fields.is_object()) fail(path, type, "fields must be a JSON object");
    // Attached before its fields are read, so that the addresses queued by the reader belong to
    // the behaviour in its final place.
    Behaviour* attached = node.addBehaviour(std::move(behaviour));
    FieldReader reader(*this, fields, path, type, pendingRefs_);
    attached->fields(reader);
    // Has to follow the visit above: before it, no name is marked as used and the first key would
    // be reported as unknown.
    reader.checkAllUsed();
}

// Writes declared fields for the tree dump; references as paths from the dump's root.
class FieldWriter final : public FieldVisitor {
public:
    // `root` is the top of the dump, which need not be the top of the node's tree. Both references
    // must outlive the writer.
    FieldWriter(json& out, const Node& root) : out_(out), root_(root) {}
    void field(std::string_view name, int& v) override { out_[std::string(name)] = v; }
    void field(std::string_view name, float& v) override { out_[std::string(name)] = v; }
    void field(std::string_view name, bool& v) override { out_[std::string(name)] = v; }
    void field(std::string_view name, std::string& v) override { out_[std::string(name)] = v; }
    // Written as four numbers, alpha included, in the array form FieldReader reads.
    void field(std::string_view name, Color& v) override { out_[std::string(name)] = {v.r, v.g, v.b, v.a}; }
    void field(std::string_view name, std::vector<std::string>& v) override { out_[std::string(name)] = v; }
    void field(std::string_view name, std::vector<int>& v) override { out_[std::string(name)] = v; }
    void field(std::string_view name, std::vector<float>& v) override { out_[std::string(name)] = v; }
    void field(std::string_view name, NodeRef& v, RefRequirement) override { out_[std::string(name)] = pathOf(v); }
    void field(std::string_view name, std::vector<NodeRef>& v, RefRequirement) override
    {
        // Made an array from the start, so an empty list is written as [] and not as null.
        json a = json::array();
        for (const auto& r : v) a.push_back(pathOf(r));
        out_[std::string(name)] = a;
    }

private:
    // Gives null for no node or a destroyed one, "." for the dump's root, a mark for a node
    // outside the dump, and otherwise the path below that root.
    json pathOf(const NodeRef& r) const
    {
        Node* n = r.get();
        if (!n) return nullptr;
        if (n == &root_) return ".";
        if (!n->isDescendantOf(&root_)) return "<outside>";
        std::string rootPath = root_.path();
        // path() counts from the top of the tree, so the dump root's part is cut off. For a root
        // at "HUD" and a node at "HUD/Cards/Slot", dropping 3 + 1 characters leaves "Cards/Slot".
        // The descendant test above ensures that the prefix is there.
        std::string p = n->path();
        return rootPath.empty() ? p : p.substr(rootPath.size() + 1);
    }
    json& out_;
    const Node& root_;
};

json colorJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Writes a node and its subtree; `root` is passed down unchanged so that references at any depth
// are relative to the same node. Elements are written in part: a text's size and alignment and a
// button's colours and calls are left out, so a dump is not a complete scene file.
json dumpNode(const Node& n, const Node& root)
{
    json j;
    j["name"] = n.name();
    if (!n.tag().empty()) j["tag"] = n.tag();
    // The node's own flag, so a node under an inactive parent can still show as active.
    j["active"] = n.activeSelf();
    const auto& r = n.rect;
    auto euler = r.eulerAngles();
    // The library makes an object of a braced list when all its entries are pairs that start with
    // a string, and an array otherwise. So the outer list becomes an object and the number lists
    // stay arrays.
    j["rect"] = {{"anchorMin", {r.anchorMin.x, r.anchorMin.y}}, {"anchorMax", {r.anchorMax.x, r.anchorMax.y}},
                 {"offsetMin", {r.offsetMin.x, r.offsetMin.y}}, {"offsetMax", {r.offsetMax.x, r.offsetMax.y}},
                 {"rotation", {euler.x, euler.y, euler.z}},     {"scale", {r.scale.x, r.scale.y, r.scale.z}}};
    if (auto* t = n.text()) j["text"] = {{"text", t->text}, {"color", colorJson(t->color)}};
    if (auto* i = n.image())
        j["image"] = {{"color", colorJson(i->color)}, {"sprite", i->sprite.str()}, {"fill", i->fillAmount}};
    if (auto* b = n.button()) j["button"] = {{"interactable", b->interactable}};
    if (auto* t = n.toggle()) j["toggle"] = {{"isOn", t->isOn()}};
    if (auto* a = n.audio()) j["audio"] = {{"clip", a->clip}, {"volume", a->volume}, {"pitch", a->pitch}};
    if (!n.behaviours().empty()) {
        json bs = json::array();
        for (const auto& b : n.behaviours()) {
            json fields = json::object();
            // The writer fills `fields` by reference, so the visit must be over before the object
            // is copied into the list.
            FieldWriter writer(fields, root);
            b->fields(writer);
            bs.push_back({{"type", std::string(b->typeName())}, {"fields", fields}});
        }
        j["behaviours"] = bs;
    }
    if (n.childCount() > 0) {
        json cs = json::array();
        for (std::size_t i = 0; i < n.childCount(); ++i) cs.push_back(dumpNode(*n.child(i), root));
        j["children"] = cs;
    }
    return j;
}

}  // namespace

// `source` names the file in messages and is also where includes are looked up from. The nesting
// limit is applied to text in parseJson, so a caller with its own json answers for its depth.
std::unique_ptr<Node> parseSceneJson(const json& j, const std::string& source, TemplateLibrary* templates,
                                     const std::function<void(float)>& progress)
{
    Parser parser(source, templates);
    return parser.parseRoot(j, progress);
}

std::unique_ptr<Node> parseSceneText(const std::string& text, const std::string& source, TemplateLibrary* templates,
                                     const std::function<void(float)>& progress)
{
    json j;
    std::string syntax;
    // No node exists yet to blame for a syntax error, so the message carries just the source.
    if (!parseJson(text, j, syntax)) throw SceneError(source + ": " + syntax);
    return parseSceneJson(j, source, templates, progress);
}

std::unique_ptr<Node> loadSceneFile(const std::string& file, TemplateLibrary* templates,
                                    const std::function<void(float)>& progress)
{
    FileRead read = readRegularFile(file, kMaxSceneFileBytes);
    if (!read.ok()) throw SceneError(file + ": cannot be read: " + read.reason);
    return parseSceneText(read.text, file, templates, progress);
}

// What a stepwise build keeps between calls. The parser must last from the first step to the final
// one, as its pending lists collect references from all the children.
struct SceneBuild::State {
    // `this->file` is the member; the parameter of the same name has been moved from by then. It
    // works because `file` is declared before `parser`, and members are initialised in that order.
    State(std::string file, TemplateLibrary* templates) : file(std::move(file)), parser(this->file, templates) {}

    std::string file;
    Parser parser;
    // Kept for the whole build, since later steps read the children from it.
    json scene;
    std::unique_ptr<Node> root;
    std::size_t built = 0;  // top-level children
    // Set once the references are resolved, not when the last child is attached.
    bool whole = false;

    const json& children() const
    {
        // A static empty array gives the reference something lasting to point at when the scene
        // has no children, or has not been read yet and is still null.
        static const json none = json::array();
        return scene.contains("children") ? scene["children"] : none;
    }
};

// Reads nothing yet: a missing or faulty file shows up as an exception from the first step.
SceneBuild::SceneBuild(std::string file, TemplateLibrary* templates)
    : state_(std::make_unique<State>(std::move(file), templates))
{}

// Defined here because destroying the pointer needs the complete State.
SceneBuild::~SceneBuild() = default;

// Does one piece of work and says whether more is left. With three children it takes five calls:
// one to read the file and build the bare root, three for the children and one to resolve
// references, which returns false. Calls after that do nothing and return false.
bool SceneBuild::step()
{
    State& s = *state_;
    if (s.whole) return false;
    if (!s.root) {
        FileRead read = readRegularFile(s.file, kMaxSceneFileBytes);
        if (!read.ok()) throw SceneError(s.file + ": cannot be read: " + read.reason);
        std::string syntax;
        if (!parseJson(read.text, s.scene, syntax)) throw SceneError(s.file + ": " + syntax);
        s.root = s.parser.parseRootAlone(s.scene);
    } else if (s.built < s.children().size()) {
        // References to siblings not built yet just stay queued, so the children need no
        // particular order.
        s.parser.parseRootChild(*s.root, s.children()[s.built++]);
    } else {
        s.parser.finishRoot(*s.root);
        s.whole = true;
    }
    return !s.whole;
}

// With one child of four built it gives 0.25. It reaches 1 with the last child, one step before
// the build is whole; a scene without children stays at 0 until then.
float SceneBuild::progress() const
{
    const State& s = *state_;
    if (s.whole) return 1.0f;
    const std::size_t total = s.children().size();
    return total == 0 ? 0.0f : static_cast<float>(s.built) / static_cast<float>(total);
}

// Meant for after step has returned false. Earlier, references are still unset, and step would
// take the missing root for a build not yet begun. A second call gives null.
std::unique_ptr<Node> SceneBuild::take() { return std::move(state_->root); }

// The same node is the start of the walk and the base for reference paths.
json dumpTree(const Node& root) { return dumpNode(root, root); }

}  // namespace mh
