#include "state/BasicItemScript.h"

#include "scene/BehaviourRegistry.h"

#include <charconv>

namespace mh {

MH_REGISTER_BEHAVIOUR(BasicItemScript)

namespace {
// The shortest form that reads back as the same float, so whole numbers carry no decimal point.
std::string shortFloat(float value)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}
}  // namespace

void BasicItemScript::fields(FieldVisitor& v)
{
    v("Amount", Amount);
    v("MaxAmount", MaxAmount);
}

void BasicItemScript::refresh(Refresh& r)
{
    if (Node* label = node()->child("ItemAmount"); label && label->text())
        r.set(label->text()->text, shortFloat(Amount) + "/" + shortFloat(MaxAmount));
}

void BasicItemScript::fixedUpdate()
{
    Refresh r = Refresh::writing();
    refresh(r);
}

double BasicItemScript::secondsUntilDue()
{
    Refresh r = Refresh::checking();
    refresh(r);
    return r.secondsUntilDue();
}

}  // namespace mh
