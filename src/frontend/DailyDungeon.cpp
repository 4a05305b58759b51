/*
 * Reads today's best floor from the records once at start, and on a press passes today's seed and
 * date to the AbandonQuestion panel, which decides whether to ask first.
 */
#include "frontend/DailyDungeon.h"

#include "frontend/AbandonQuestion.h"
#include "platform/Records.h"
#include "platform/Services.h"
#include "run/SeedCode.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(DailyDungeon)

void DailyDungeon::fields(FieldVisitor& v)
{
    v("Question", Question);
    v("BestText", BestText);
}

void DailyDungeon::start()
{
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { Begin(); });
    const auto best = services().records ? services().records->totals().dailyBest : std::map<std::string, int>{};
    // The daily bests are keyed by ISO date text, so a day without an entry reads as new.
    const auto today = best.find(isoDate(mh::today()));
    if (Text* t = BestText.get())
        t->text = today == best.end() ? "Today: new" : "Today: floor " + std::to_string(today->second);
}

void DailyDungeon::Begin()
{
    // Read once, so the seed and the date recorded with it agree even if midnight passes.
    const CalendarDate date = today();
    if (auto* question = Question ? Question->get<AbandonQuestion>() : nullptr)
        question->Offer({dailySeed(date), isoDate(date)}, "play today's dungeon");
}

}  // namespace mh
