#include "platform/BackgroundLoader.h"

#include "platform/SceneLoading.h"

#include <chrono>
#include <deque>

namespace mh {
namespace {

// What a frame may spend on loading: a third of a 60 Hz frame, so the frame's own work still fits.
constexpr std::chrono::microseconds kSliceBudget{5000};

struct Running {
    std::weak_ptr<LoadOperation> op;  // a load nobody waits for any more is dropped
    std::shared_ptr<LoadWork> work;
};

}  // namespace

struct BackgroundLoader::State {
    std::deque<Running> loads;
};

BackgroundLoader::BackgroundLoader() : state_(std::make_unique<State>()) {}
BackgroundLoader::~BackgroundLoader() = default;

void BackgroundLoader::start(const std::shared_ptr<LoadOperation>& op, std::shared_ptr<LoadWork> work)
{
    op->finish = [work] {
        while (work->step()) {}
    };
    state_->loads.push_back({op, std::move(work)});
}

void BackgroundLoader::advance()
{
    const auto until = std::chrono::steady_clock::now() + kSliceBudget;
    auto& loads = state_->loads;
    // At least one step a frame, so a step longer than the budget still moves the load on.
    do {
        if (loads.empty()) return;
        if (loads.front().op.expired() || !loads.front().work->step()) loads.pop_front();
    } while (std::chrono::steady_clock::now() < until);
}

}  // namespace mh
