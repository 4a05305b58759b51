/*
 * Collects nine digits from on-screen keys and passes the seed they stand for to the question
 * panel. Typed holds the entry; the methods that change it call refresh, which redraws the code
 * and replaces the message. Show empties Typed, so each opening starts from a blank code.
 */
#include "frontend/SeedEntry.h"

#include "frontend/AbandonQuestion.h"
#include "run/SeedCode.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

#include <functional>

namespace mh {

MH_REGISTER_BEHAVIOUR(SeedEntry)

namespace {
constexpr std::size_t kDigits = 9;

void bind(Node* owner, Node* button, std::function<void()> call)
{
    if (button && button->button()) button->button()->onClick.addListener(owner, std::move(call));
}
}  // namespace

void SeedEntry::fields(FieldVisitor& v)
{
    v("Question", Question);
    v("Open", Open);
    v("CodeText", CodeText);
    v("MessageText", MessageText);
    v("Typed", Typed);
}

void SeedEntry::start()
{
    bind(node(), Open.get(), [this] { Show(); });
    Node* keys = node()->child("Keys");
    // The digit is captured by value because the listener runs long after the loop has ended. bind
    // skips a key the scene lacks.
    for (int d = 0; d <= 9 && keys; ++d) bind(node(), keys->child("Key" + std::to_string(d)), [this, d] { Type(d); });
    if (keys) bind(node(), keys->child("Delete"), [this] { Delete(); });
    if (keys) bind(node(), keys->child("Start"), [this] { Start(); });
    bind(node(), node()->child("Close"), [this] { Close(); });
    node()->setActive(false);
}

void SeedEntry::Show()
{
    Typed.clear();
    refresh("Type the nine digits of a seed code");
    node()->setActive(true);
}

void SeedEntry::Type(int digit)
{
    // A tenth digit is dropped. `digit` must be 0 to 9, or the sum is no digit character.
    if (Typed.size() < kDigits) Typed += static_cast<char>('0' + digit);
    refresh("");
}

void SeedEntry::Delete()
{
    if (!Typed.empty()) Typed.pop_back();
    refresh("");
}

void SeedEntry::Start()
{
    const auto seed = parseSeedCode(Typed);
    // The panel stays open and Typed is kept, so the player can go on from the digits already
    // there.
    if (!seed) return refresh("A seed code has nine digits");
    node()->setActive(false);
    if (auto* question = Question ? Question->get<AbandonQuestion>() : nullptr)
        question->Offer({*seed, ""}, "play seed " + seedCode(*seed));
}

void SeedEntry::Close() { node()->setActive(false); }

void SeedEntry::refresh(std::string message)
{
    // "123-45_-___": what is typed, and how much is still to come.
    std::string shown;
    for (std::size_t i = 0; i < kDigits; ++i) {
        // The dashes go into the shown text alone; Typed stays bare digits, so its size is the
        // digit count.
        if (i == 3 || i == 6) shown += '-';
        shown += i < Typed.size() ? Typed[i] : '_';
    }
    if (Text* t = CodeText.get()) t->text = shown;
    if (Text* t = MessageText.get()) t->text = std::move(message);
}

}  // namespace mh
