#pragma once

#include "draw/TextFit.h"
#include "platform/Preferences.h"
#include "scene/Behaviour.h"

namespace mh {

// How large every text is drawn: the normal type scale, or the large one for eyes that need it.
enum class TextSize { Normal, Large };

inline constexpr const char* kTextSizeKey = "TextSize";
// The store's "TextSize": 0 normal (the default), 1 large. Anything else under it is damaged and
// reads as normal.
TextSize storedTextSize(const Preferences& prefs);
const TypeScale& typeScaleOf(TextSize size);
// One line on stderr when the store holds something under "TextSize" that is no text size; the
// game then draws normal text until the player chooses again. Asked once, as the game starts.
void tellDamagedTextSize(const Preferences& prefs);

// The settings' text size button: each tap goes normal, large and back, and stores the choice
// ("TextSize"); every screen is drawn at it from the next frame.
class TextSizeSetting : public BehaviourOf<TextSizeSetting> {
public:
    static constexpr const char* TypeName = "TextSizeSetting";

    TextRef Label;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void NextSize();

private:
    void show();
};

}  // namespace mh
