// The preferences file: any text either reads as a store or is refused with a reason, leaving the
// caller's values alone. A store that reads writes back to text that reads as the same store.
#include "FuzzCheck.h"

#include "platform/PreferencesFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mh::PrefMap before = {{"Untouched", std::int32_t{7}}};
    mh::PrefMap values = before;
    std::string error;
    if (!mh::parsePreferences(text, values, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(values == before);
        return 0;
    }
    const std::string written = mh::serializePreferences(values);
    mh::PrefMap reread;
    std::string rereadError;
    FUZZ_CHECK(mh::parsePreferences(written, reread, rereadError));
    FUZZ_CHECK(reread == values);
    FUZZ_CHECK(mh::serializePreferences(reread) == written);
    return 0;
}
