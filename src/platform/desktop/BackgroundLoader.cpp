#include "platform/BackgroundLoader.h"

#include "platform/SceneLoading.h"

#include <future>

namespace mh {

struct BackgroundLoader::State {};

BackgroundLoader::BackgroundLoader() = default;
BackgroundLoader::~BackgroundLoader() = default;

void BackgroundLoader::start(const std::shared_ptr<LoadOperation>& op, std::shared_ptr<LoadWork> work)
{
    // finish is the operation's last member and holds the only future: destroying the operation
    // joins the thread before the members it writes to go.
    auto worker = std::make_shared<std::future<void>>(std::async(std::launch::async, [work = std::move(work)] {
        while (work->step()) {}
    }));
    op->finish = [worker] { worker->wait(); };
}

void BackgroundLoader::advance() {}

}  // namespace mh
