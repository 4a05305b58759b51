#include "frontend/DailyDungeon.h"

#include "platform/Preferences.h"
#include "platform/Records.h"
#include "platform/Services.h"
#include "run/SeedCode.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(DailyDungeon)

void DailyDungeon::fields(FieldVisitor& v)
{
    v("Play", Play);
    v("BestText", BestText);
    v("MessageText", MessageText);
}

void DailyDungeon::start()
{
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { Begin(); });
    const auto best = services().records ? services().records->totals().dailyBest : std::map<std::string, int>{};
    const auto today = best.find(isoDate(mh::today()));
    if (Text* t = BestText.get())
        t->text = today == best.end() ? "Today: new" : "Today: floor " + std::to_string(today->second);
}

void DailyDungeon::Begin()
{
    if (services().prefs && services().prefs->hasKey("BETA_SaveData")) {
        if (Text* t = MessageText.get()) t->text = "Finish or abandon the run in play first";
        return;
    }
    const CalendarDate date = today();
    if (services().records) services().records->chooseNextSeed({dailySeed(date), isoDate(date)});
    if (Play) tree().click(Play.get());
}

}  // namespace mh
