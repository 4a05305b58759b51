/*
 * Plays a scripted fight in which nothing is calculated: the health and will shown are fixed texts
 * that must agree from step to step. Stage drives it. A tap on Screen runs Continue, which shows
 * the next message or fades the screen out and binds a card. Stage then rests at a number Continue
 * ignores until that card's handler updates the read-outs and calls advanceFrom, which brings the
 * message screen back.
 */
#include "frontend/Tutorial.h"

#include "draw/Palette.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

#include <stdexcept>
#include <string>

namespace mh {

MH_REGISTER_BEHAVIOUR(Tutorial)

namespace {
// The read-outs of the tutorial's fixed fight: "2/10", ten blanks, "HP".
std::string reading(int value, int maximum, const char* unit)
{
    return std::to_string(value) + "/" + std::to_string(maximum) + std::string(10, ' ') + unit;
}
std::string health(int value) { return reading(value, 10, "HP"); }
std::string will(int value) { return reading(value, 50, "Will"); }

constexpr Color kShieldedHealth = palette::Steel;
constexpr Color kHealthColor = palette::Alarm;

Text& labelOf(Node& node)
{
    if (!node.text()) throw std::runtime_error("node '" + node.path() + "' has no text label");
    return *node.text();
}
}  // namespace

void Tutorial::fields(FieldVisitor& visitor)
{
    visitor("Enemy", Enemy);
    // ShowHideScreen uses the image without a check, so the field states that the node needs one.
    visitor.field("Screen", Screen, {RefRequirement::Kind::Image, {}});
    visitor("Health", Health);
    visitor("Willpower", Willpower);
    visitor("Stage", Stage);
}

void Tutorial::start()
{
    // Continue and the card handlers use these references unchecked, so a badly wired scene has to
    // stop here and not halfway through the script.
    if (!Screen || !Screen->button() || !Enemy || !Health || !Willpower || !Willpower.node->parent() ||
        !Willpower.node->parent()->button())
        throw std::runtime_error(
            "Tutorial needs Enemy, Screen (with a button), Health and Willpower (on a button) set");
    // Both calls are made only for the exception they throw when a label is missing.
    labelOf(requireChild(*Screen, "Text"));
    labelOf(requireChild(*Enemy, "Health"));

    fadeIn();
    Screen->button()->onClick.addListener(node(), [this] { Continue(); });
}

Node& Tutorial::card(const char* name) const
{
    return requireChild(requireChild(requireChild(*node(), "HUD"), "ActionCards"), name);
}

void Tutorial::bindCard(Node& button, void (Tutorial::*handler)())
{
    if (!button.button()) throw std::runtime_error("node '" + button.path() + "' has no button");
    button.button()->onClick.addListener(node(), [this, handler] { (this->*handler)(); });
    // Continue starts the fade-out before it binds the card, yet this is set in time: the fade
    // reads it only after its last step.
    awaited_ = &button;
}

// The card the script waits for wears its child "Hint" (a badge, not the frame that marks a chosen
// target) from the end of the message's fade until it is pressed: the tap that closes the message
// must not leave the card looking chosen, as if the slime were to be tapped next.
void Tutorial::showHint(Node& button, bool shown)
{
    if (Node* hint = button.child("Hint")) hint->setActive(shown);
}

void Tutorial::say(const char* text) { labelOf(requireChild(*Screen, "Text")).text = text; }
void Tutorial::fadeIn() { startSequence(ShowHideScreen(1)); }
void Tutorial::fadeOut() { startSequence(ShowHideScreen(-1)); }

void Tutorial::Continue()
{
    // Each case that breaks moves Stage on by one. The numbers left out, 5, 9, 12 and 15, are the
    // waits for a card; they return through default, so a stray tap on the screen can't skip the
    // card.
    switch (Stage) {
    case 0: say("Welcome to Murkhollow!"); break;
    case 1:
        say("In this game, you fight monsters of random difficulty and try to pass through as manny floors as "
            "possible!");
        break;
    case 2: say("Let's learn how to play with a simple slime!"); break;
    case 3: say("Start off by hitting it with a slash!"); break;
    case 4:
        // Stage becomes 5 after this case, the number StartContinue1 hands to advanceFrom.
        // Inserting a message earlier means renumbering the later cases and the handlers' numbers
        // together.
        fadeOut();
        bindCard(card("Slash"), &Tutorial::StartContinue1);
        break;
    case 6: say("Slash was fairly effective against the enemy, but now we have no more will and can't attack!"); break;
    case 7:
        say("The enemy had their turn and attacked, but we have to wait to gain more will. Do so by clicking on the "
            "'Will Power' card (bottom right).");
        break;
    case 8:
        fadeOut();
        bindCard(*Willpower.node->parent(), &Tutorial::StartContinue2);
        break;
    case 10:
        // The attack announced in StartContinue2 lands with this message: health goes from 2 to 1.
        Health->text = health(1);
        say("We're going to perish soon! Quick, let's use the 'Defend' card to shield up! Shielding up will reduce "
            "incoming damage, but using it multiple times only increases the durability.");
        break;
    case 11:
        fadeOut();
        bindCard(card("Defend"), &Tutorial::StartContinue3);
        break;
    case 13:
        // Ends the shielded look that StartContinue3 gave the health text.
        Health->color = kHealthColor;
        say("Let's finish this fight with a 'Bash'!");
        break;
    case 14:
        fadeOut();
        bindCard(card("Bash"), &Tutorial::StartContinue4);
        break;
    case 16:
        say("In the real game, there's a lot more effects, cards, and enemies. It can be a much more challenging "
            "experience!");
        break;
    case 17:
        say("For the most part, that's the basics of the game. The most notable differences are you have 5 cards "
            "instead of 3, and more shield durability.");
        break;
    case 18:
        say("One last thing, make sure you check what a card CAN do first! Stronger cards have higher risk of low "
            "damage output, and they cost more will.");
        break;
    case 19: say("Good luck, the best way to learn is to get out there and play!"); break;
    case 20: tree().loadScene("Title"); break;
    default: return;  // a card is awaited, or the script is over
    }
    ++Stage;
}

// Moves the script past a wait. From 5 it shows the text and sets 6, so the next tap runs case 6.
// At any other Stage it does nothing, so a repeated press can't replay a message or turn the
// script back.
void Tutorial::advanceFrom(int waitingStage, const char* text)
{
    if (Stage != waitingStage) return;
    // A fade-out still running when the card is pressed then finds nothing awaited and shows no
    // hint.
    awaited_ = {};
    say(text);
    fadeIn();
    Stage = waitingStage + 1;
}

void Tutorial::StartContinue1()
{
    tree().destroy(&card("Slash"));
    labelOf(requireChild(*Enemy, "Health")).text = "1/3 HP";
    Health->text = health(2);
    Willpower->text = will(0);
    advanceFrom(5, "Good! Usually with most basic damage cards, you would have to click on an enemy as well in order "
                   "to attack. We'll turn that off for this tutorial.");
}

void Tutorial::StartContinue2()
{
    // The other three cards are destroyed when used and take their hints along; this one stays, so
    // its hint has to be hidden here.
    showHint(*Willpower.node->parent(), false);
    Health->text = health(2);
    Willpower->text = will(3);
    advanceFrom(9, "Great, now we have some will! But the enemy is going to attack again!");
}

void Tutorial::StartContinue3()
{
    tree().destroy(&card("Defend"));
    Health->color = kShieldedHealth;
    Willpower->text = will(1);
    advanceFrom(12, "Shielding up has granted us the ability to deflect all of the slime's attacks, but it's both "
                    "wasted a turn and will power. Some enemies can attack through the shield, break the shield, or "
                    "do both!");
}

void Tutorial::StartContinue4()
{
    tree().destroy(&card("Bash"));
    // Turned edge-on, the slime's card vanishes.
    Enemy->rect.setEulerAngles({90, 0, 0});
    Willpower->text = will(0);
    advanceFrom(15, "Hurray! You won!");
}

// Fades in with 1 and out with -1. Over 25 steps the text's alpha changes by 25 * 0.04 = 1 and the
// image's by 25 * 0.028 = 0.7, so a backdrop that starts clear stays partly see-through. The steps
// add to the present alpha, so the fades have to alternate for the values to return to where they
// began.
Sequence Tutorial::ShowHideScreen(int Negative)
{
    NodeRef screen = Screen;
    // The node has to be active before the first step, or the fade-in would go unseen.
    if (Negative > 0) screen->setActive(true);
    for (int step = 0; step < 25; ++step) {
        // Tested at each step because the node may be gone after a wait.
        if (!screen) co_return;
        screen->image()->color.a += static_cast<float>(Negative) * 0.028f;
        labelOf(requireChild(*screen, "Text")).color.a += static_cast<float>(Negative) * 0.04f;
        co_await seconds(0.01);
    }
    if (Negative < 0 && screen) {
        screen->setActive(false);
        if (awaited_) showHint(*awaited_, true);
    }
}

}  // namespace mh
