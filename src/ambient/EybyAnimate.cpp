#include "ambient/EybyAnimate.h"

#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace mh {

MH_REGISTER_BEHAVIOUR(EybyAnimate)

namespace {
constexpr std::array<const char*, 10> kSayings = {
    "Please buy my wares I'm poor.",
    "There's lots of monsters, buy potions.",
    "Need some coin? Too bad.",
    "I hope you can find something you like!",
    "My name's Eyby by the way.",
    "Everything has a use.",
    "Perhaps my speech is a distraction?",
    "Did you know there are 6 different crossbows?",
    "Sell to the needy, take from their body!",
    "I love my job so much!",
};
// Runs its action when a sequence's frame goes: at its end, or when the sequence is stopped early.
template <typename F>
class OnSequenceEnd {
public:
    explicit OnSequenceEnd(F action) : action_(std::move(action)) {}
    OnSequenceEnd(const OnSequenceEnd&) = delete;
    OnSequenceEnd& operator=(const OnSequenceEnd&) = delete;
    ~OnSequenceEnd() { action_(); }

private:
    F action_;
};
}  // namespace

void EybyAnimate::update()
{
    // One draw every frame, whether or not a sequence runs.
    int roll = presentationRandom(services()).range(1, 6);
    if (Animating) return;
    Animating = true;
    startSequence(roll <= 4 ? NormalAnimation() : Talk());
}

void EybyAnimate::show(const char* picture, bool shown) const { requireChild(*node(), picture).setActive(shown); }

Text& EybyAnimate::saying() const
{
    Node& label = requireChild(*node(), "Saying");
    if (!label.text()) throw std::runtime_error("node '" + label.path() + "' has no text label");
    return *label.text();
}

// The figure stands in the shop panel, which may be hidden while a sequence runs. Hiding stops the
// sequence; without its last step the figure would stand frozen, mid-saying, at the next shop.
void EybyAnimate::endSpell(bool talked) noexcept
{
    Animating = false;
    if (!talked) return;
    if (Node* label = node()->child("Saying"); label && label->text()) label->text()->text.clear();
    if (Node* mouth = node()->child("EybyTalking1")) mouth->setActive(false);
}

Sequence EybyAnimate::NormalAnimation()
{
    OnSequenceEnd end([this, figure = NodeRef(node())] {
        if (figure) endSpell(false);
    });
    Animating = true;
    show("EybyTalking2", false);
    show("Eyby3", false);
    show("Eyby1", true);
    co_await seconds(0.5);
    show("Eyby1", false);
    show("Eyby2", true);
    co_await seconds(0.5);
    show("Eyby2", false);
    show("Eyby3", true);
    co_await seconds(0.5);
}

Sequence EybyAnimate::Talk()
{
    OnSequenceEnd end([this, figure = NodeRef(node())] {
        if (figure) endSpell(true);
    });
    int pick = presentationRandom(services()).range(1, 11);
    saying().text = kSayings[static_cast<std::size_t>(pick - 1)];
    for (int flap = 0; flap < 5; ++flap) {
        startSequence(TalkingAnimation());
        co_await seconds(0.8);
    }
}

Sequence EybyAnimate::TalkingAnimation()
{
    Animating = true;
    show("Eyby4", false);
    for (int flap = 0; flap < 2; ++flap) {
        show("EybyTalking2", false);
        show("EybyTalking1", true);
        co_await seconds(0.2);
        show("EybyTalking1", false);
        show("EybyTalking2", true);
        co_await seconds(0.2);
    }
}

}  // namespace mh
