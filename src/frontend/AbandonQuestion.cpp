/*
 * Offer either starts the chosen run at once or parks the choice in asked_ and shows the panel.
 * Yes takes the parked choice onward and No drops it. Both ways of starting end in begin, which
 * hands the choice to the records and then presses Play.
 */
#include "frontend/AbandonQuestion.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "run/RunJournal.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/StoreKeys.h"

#include <functional>

namespace mh {

MH_REGISTER_BEHAVIOUR(AbandonQuestion)

namespace {
void bind(Node* owner, Node* button, std::function<void()> call)
{
    if (button && button->button()) button->button()->onClick.addListener(owner, std::move(call));
}
}  // namespace

void AbandonQuestion::fields(FieldVisitor& v)
{
    v("Play", Play);
    v("QuestionText", QuestionText);
}

void AbandonQuestion::start()
{
    bind(node(), node()->child("Yes"), [this] { Yes(); });
    bind(node(), node()->child("Close"), [this] { No(); });
    node()->setActive(false);
}

void AbandonQuestion::Offer(Records::SeedChoice choice, const std::string& purpose)
{
    const Preferences* prefs = services().prefs;
    if (!prefs || !prefs->hasKey(storekeys::SaveData)) return begin(choice);
    // Set before the unplayed check, so a run that replaces a save carries the mark whether or not
    // the player is asked.
    choice.replacesSavedRun = true;
    if (savedRunUnplayed(*prefs, services().records)) return begin(choice);
    asked_ = choice;
    if (Text* t = QuestionText.get())
        t->text = "Abandon your run on floor " + std::to_string(prefs->getInt(storekeys::LastFloorOn)) + " to " +
                  purpose + "?";
    node()->setActive(true);
}

void AbandonQuestion::Yes()
{
    if (!asked_) return;
    Records::SeedChoice choice = *asked_;
    // Emptied before the run starts, so a second Yes finds nothing and returns.
    asked_.reset();
    choice.abandonsSavedRun = true;
    begin(choice);
}

void AbandonQuestion::No()
{
    asked_.reset();
    node()->setActive(false);
}

void AbandonQuestion::begin(Records::SeedChoice choice)
{
    node()->setActive(false);
    // The choice must be stored before the click, since the click is what sets the game's start in
    // motion.
    if (services().records) services().records->chooseNextSeed(std::move(choice));
    if (Play) tree().click(Play.get());
}

}  // namespace mh
