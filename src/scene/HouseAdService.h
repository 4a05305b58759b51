#pragma once

#include "platform/AdService.h"

#include <string>

namespace mh {

class SceneTree;

// Our own house adverts: no network. A placement becomes ready `readyDelay` seconds after
// initialisation (or after the last advert was closed); show() lays a full-screen overlay with a
// "Close" button over the current scene.
class HouseAdService final : public AdService {
public:
    explicit HouseAdService(double readyDelaySeconds = 3.0, bool enabled = true)
        : readyDelay_(readyDelaySeconds),
          enabled_(enabled)
    {}
    void attach(SceneTree* tree) { tree_ = tree; }

    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) override;
    void show(const std::string& placement) override;

    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    int shownCount() const { return shown_; }
    const std::string& lastShown() const { return lastShown_; }

private:
    double now() const;

    SceneTree* tree_ = nullptr;
    double readyDelay_;
    bool enabled_;
    bool initialized_ = false;
    std::string gameId_;
    double readyAt_ = 0;
    int shown_ = 0;
    std::string lastShown_;
};

}  // namespace mh
