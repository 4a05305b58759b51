/*
 * Shows the mark while SP is above zero; a missing stats node or script counts as no points and
 * hides it.
 */
#include "inventory/StatPointMark.h"

#include "scene/BehaviourRegistry.h"
#include "state/StatsManagerScript.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(StatPointMark)

void StatPointMark::fields(FieldVisitor& v)
{
    v("Stats", Stats);
    v("Mark", Mark);
}

void StatPointMark::refresh(Refresh& r)
{
    const auto* stats = Stats ? Stats->get<StatsManagerScript>() : nullptr;
    if (Mark) r.setActive(*Mark.get(), stats && stats->SP > 0);
}

}  // namespace mh
