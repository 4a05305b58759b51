/*
 * Ties each probe field to the name it is visited under, and offers two of them as methods that
 * can be called by name with a value.
 */
#include "FieldProbe.h"

#include "scene/BehaviourRegistry.h"

namespace mh::fuzz {

void FieldProbe::fields(FieldVisitor& v)
{
    v("Count", Count);
    v("Scale", Scale);
    v("Enabled", Enabled);
    v("Label", Label);
    v("Tint", Tint);
    v("Names", Names);
    v("Numbers", Numbers);
    v("Weights", Weights);
    v("Target", Target);
    v("Targets", Targets);
    v("Caption", Caption);
    v("Picture", Picture);
    v("Press", Press);
    v("Switch", Switch);
    v("Sound", Sound);
    v("Partner", Partner);
}

void FieldProbe::methods(MethodVisitor& v)
{
    // The setter captures this, so it may run only while the probe is alive.
    v.method("SetCount", [this](const Value& a) { Count = valueAsInt(a); });
    v.method("SetScale", [this](const Value& a) { Scale = valueAsFloat(a); });
}

}  // namespace mh::fuzz

namespace {
using mh::fuzz::FieldProbe;
}
MH_REGISTER_BEHAVIOUR(FieldProbe)
