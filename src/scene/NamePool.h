#pragma once

#include <string>
#include <string_view>

namespace mh {

// Node names, tags and sprite names, each kept once for the whole program: a copy of a scene copies
// a pointer for each, no letters, and a dropped one frees none. They come from scene files and the
// game's own code, a bounded set, and are never given back. Safe to call from any thread.
const std::string& pooledName(std::string_view name);

// A name held by pointer into the pool: as cheap to copy as a pointer, read as a std::string.
class PooledName {
public:
    PooledName() : name_(&noName()) {}
    PooledName(std::string_view name) : name_(&pooledName(name)) {}  // NOLINT(google-explicit-constructor)
    PooledName& operator=(std::string_view name)
    {
        name_ = &pooledName(name);
        return *this;
    }

    const std::string& str() const { return *name_; }
    bool empty() const { return name_->empty(); }
    // One pooled string per name, so the same name is the same pointer.
    friend bool operator==(const PooledName& a, const PooledName& b) { return a.name_ == b.name_; }

private:
    // The pool's empty name, found once: every node starts untagged.
    static const std::string& noName()
    {
        static const std::string& none = pooledName({});
        return none;
    }

    const std::string* name_;
};

}  // namespace mh
