#include "scene/BlockPool.h"

#include <array>
#include <new>

namespace mh {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // blocks up to 4 KiB are kept; larger ones are rare

// The address sanitizer should see every block freed, so that a use after the end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

// This thread's lists, one per size class. Plain data, so reading them needs no check that they
// were made; the keeper below gives their blocks back to the heap when the thread ends.
struct ThreadLists {
    std::array<FreeBlock*, kClasses> heads;
    bool kept;   // the keeper is set up
    bool ended;  // the keeper has run: from here on blocks go straight back to the heap
};
constinit thread_local ThreadLists lists{};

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

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* takeBlock(std::size_t size)
{
    const std::size_t c = classOf(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    FreeBlock*& head = lists.heads[c];
    if (!head) return ::operator new((c + 1) * kGrain);
    FreeBlock* block = head;
    head = block->next;
    return block;
}

void giveBackBlock(void* block, std::size_t size) noexcept
{
    const std::size_t c = classOf(size);
    if (!kPooled || c >= kClasses || lists.ended) {
        ::operator delete(block);
        return;
    }
    if (!lists.kept) keepUntilThreadEnds();
    FreeBlock*& head = lists.heads[c];
    head = new (block) FreeBlock{head};
}

}  // namespace mh
