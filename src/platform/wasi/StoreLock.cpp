#include "platform/StoreLock.h"

#include <map>
#include <ostream>
#include <string>

namespace mh {

// WASI has no file locks, and a wasm program shares its files with no other game of its own kind:
// the lock keeps a second holder in this program off the store, which is all there is to keep off.
namespace {

std::map<int, std::string>& holders()
{
    static std::map<int, std::string> held;
    return held;
}

int take(const std::filesystem::path& store)
{
    const std::string name = StoreLock::lockFile(store).lexically_normal().string();
    auto& held = holders();
    for (const auto& [token, holder] : held)
        if (holder == name) return -1;
    const int token = held.empty() ? 0 : held.rbegin()->first + 1;
    held.emplace(token, name);
    return token;
}

}  // namespace

StoreLock StoreLock::acquire(const std::filesystem::path& store, std::ostream& err, const std::string& what)
{
    const int token = take(store);
    // With one thread nobody could give the store back while this waited.
    if (token < 0)
        err << "murkhollow: " << what << " " << store.string()
            << " is in use by another game in this program; going on unlocked\n";
    return StoreLock(token);
}

std::optional<std::string> StoreLock::lockFileProblem(const std::filesystem::path&) { return std::nullopt; }

std::optional<StoreLock> StoreLock::tryAcquire(const std::filesystem::path& store)
{
    const int token = take(store);
    if (token < 0) return std::nullopt;
    return StoreLock(token);
}

StoreLock::StoreLock(StoreLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) holders().erase(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

StoreLock::~StoreLock()
{
    if (fd_ >= 0) holders().erase(fd_);
}

}  // namespace mh
