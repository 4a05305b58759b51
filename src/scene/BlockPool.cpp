#include "scene/BlockPool.h"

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
        for (FreeBlock*& head : lists.heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

void keepUntilThreadEnds()
{
    thread_local Keeper keeper;
    lists.kept = true;
}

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
    lists.heads[c] = new (block) FreeBlock{lists.heads[c]};
}

}  // namespace blockpool

}  // namespace mh
