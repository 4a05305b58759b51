#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mh {

// The advertising service the game talks to: initialise once, ask whether a placement is ready,
// show it. Nothing is read back from a shown advert.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
};

// Game ids are seven decimal digits; anything else is refused rather than sent along.
bool isValidAdGameId(std::string_view id);
// From --ad-game-id, else $MURKHOLLOW_AD_GAME_ID, else the build's setting. Empty when none is valid.
std::string resolveAdGameId(const std::optional<std::string>& commandLine);

}  // namespace mh
