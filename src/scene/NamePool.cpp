#include "scene/NamePool.h"

#include "platform/Mutex.h"
#include "scene/NameKey.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace mh {

namespace {

class NamePool {
public:
    const std::string& intern(std::string_view name)
    {
        std::lock_guard lock(mutex_);
        auto it = names_.find(name);
        if (it == names_.end()) it = names_.emplace(name).first;
        return *it;  // elements of an unordered_set keep their address
    }

private:
    Mutex mutex_;
    std::unordered_set<std::string, TextHash, std::equal_to<>> names_;
};

}  // namespace

const std::string& pooledName(std::string_view name)
{
    static NamePool* pool = new NamePool;  // never destroyed: nodes may outlive static teardown
    return pool->intern(name);
}

}  // namespace mh
