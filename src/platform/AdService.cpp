/*
 * Chooses the advert game id from three sources and checks its form, giving an empty string when
 * the chosen one does not pass.
 */
#include "platform/AdService.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

#ifndef MURKHOLLOW_AD_GAME_ID
#define MURKHOLLOW_AD_GAME_ID ""
#endif

namespace mh {

bool isValidAdGameId(std::string_view id)
{
    if (id.size() != 7) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string resolveAdGameId(const std::optional<std::string>& commandLine)
{
    auto pick = [](const std::string& value, const char* from) -> std::string {
        if (isValidAdGameId(value)) return value;
        std::cerr << "murkhollow: ignoring the advert game id from " << from << ": it must be seven decimal digits\n";
        return {};
    };
    // The first source that is set decides alone: a malformed value here gives an empty id, with
    // no fall back to the environment.
    if (commandLine) return pick(*commandLine, "--ad-game-id");
    // An empty variable counts as unset, so the built-in setting is still tried.
    if (const char* env = std::getenv("MURKHOLLOW_AD_GAME_ID"); env && *env) return pick(env, "MURKHOLLOW_AD_GAME_ID");
    std::string built = MURKHOLLOW_AD_GAME_ID;
    return isValidAdGameId(built) ? built : std::string{};
}

}  // namespace mh
