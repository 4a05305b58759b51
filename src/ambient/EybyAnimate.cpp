#include "ambient/EybyAnimate.h"

#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

#include <array>
#include <stdexcept>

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
}  // namespace

void EybyAnimate::update()
{
    // One draw every frame, whether or not a sequence runs.
    int roll = services().random->range(1, 6);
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

Sequence EybyAnimate::NormalAnimation()
{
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
    Animating = false;
}

Sequence EybyAnimate::Talk()
{
    int pick = services().random->range(1, 11);
    saying().text = kSayings[static_cast<std::size_t>(pick - 1)];
    for (int flap = 0; flap < 5; ++flap) {
        startSequence(TalkingAnimation());
        co_await seconds(0.8);
    }
    saying().text = "";
    Animating = false;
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
