/*
 * Reads, checks and flips the stored text size. The reader and the damage message share one test,
 * so they agree on what counts as damaged. The button's label is worded from the store, so show
 * has to follow each change.
 */
#include "frontend/TextSizeSetting.h"

#include "platform/ErrorLine.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

#include <cstdint>

namespace mh {

MH_REGISTER_BEHAVIOUR(TextSizeSetting)

namespace {

// A 2, or a value held under another type, is no text size.
bool isTextSize(const PrefValue& stored)
{
    const auto* value = std::get_if<std::int32_t>(&stored);
    return value && (*value == 0 || *value == 1);
}

}  // namespace

TextSize storedTextSize(const Preferences& prefs)
{
    const PrefValue* stored = prefs.find(kTextSizeKey);
    // The check must come first: std::get throws when the value holds another type.
    return stored && isTextSize(*stored) && std::get<std::int32_t>(*stored) == 1 ? TextSize::Large : TextSize::Normal;
}

const TypeScale& typeScaleOf(TextSize size) { return size == TextSize::Large ? kLargeTypeScale : kTypeScale; }

void tellDamagedTextSize(const Preferences& prefs)
{
    // A missing key is the default, not damage, and prints nothing.
    const PrefValue* stored = prefs.find(kTextSizeKey);
    if (stored && !isTextSize(*stored))
        sayLine(std::string("the store's ") + kTextSizeKey +
                " holds no text size (0 normal, 1 large); the text is drawn normal until the settings choose one");
}

void TextSizeSetting::fields(FieldVisitor& v) { v("Label", Label); }

void TextSizeSetting::methods(MethodVisitor& v)
{
    v.method("NextSize", [this](const Value&) { NextSize(); });
}

void TextSizeSetting::start()
{
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { NextSize(); });
    show();
}

void TextSizeSetting::NextSize()
{
    Preferences& prefs = *services().prefs;
    // A damaged value reads as normal, so the first tap stores 1.
    prefs.setInt(kTextSizeKey, storedTextSize(prefs) == TextSize::Large ? 0 : 1);
    show();
}

void TextSizeSetting::show()
{
    if (Text* label = Label.get())
        label->text = storedTextSize(*services().prefs) == TextSize::Large ? "Text size: large" : "Text size: normal";
}

}  // namespace mh
