#include "scene/BlockPool.h"

#include <cstdlib>
#include <new>

namespace mh {

namespace blockpool {

constinit thread_local ThreadLists lists{};

namespace {

class Keeper {
public:
    Keeper() = default;
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;
    ~Keeper()
    {
        lists.ended = true;
        for (FreeStack& stack : lists.stacks) {
            for (std::uint32_t i = 0; i < stack.size; ++i) ::operator delete(stack.blocks[i]);
            std::free(static_cast<void*>(stack.blocks));
            stack = {};
        }
    }
};

void keepUntilThreadEnds() { thread_local Keeper keeper; }

}  // namespace

void* takeNewBlock(std::size_t size)
{
    const std::size_t c = classOf(size);
    // A pooled size is asked for whole, so that the block can serve any size of its class later.
    return kPooled && c < kClasses ? ::operator new((c + 1) * kGrain) : ::operator new(size);
}

void giveBackSlowly(void* block, std::size_t size) noexcept
{
    const std::size_t c = classOf(size);
    if (!kPooled || c >= kClasses || lists.ended) {
        ::operator delete(block);
        return;
    }
    keepUntilThreadEnds();
    FreeStack& stack = lists.stacks[c];
    const std::uint32_t room = stack.room ? 2 * stack.room : 64;
    auto* grown = static_cast<void**>(std::realloc(static_cast<void*>(stack.blocks), room * sizeof(void*)));
    if (!grown) {  // no room to keep it: the heap has it back
        ::operator delete(block);
        return;
    }
    stack.blocks = grown;
    stack.room = room;
    stack.blocks[stack.size++] = block;
}

}  // namespace blockpool

}  // namespace mh
