#include "scene/BlockPool.h"

#include <array>
#include <new>

namespace mh {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // blocks up to 4 KiB are kept; larger ones are rare

struct FreeBlock {
    FreeBlock* next;
};

class FreeLists {
public:
    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists()
    {
        alive() = false;
        for (FreeBlock* head : heads_) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
    // Trivial, so it can still be read while the thread's other objects are being destroyed.
    static bool& alive()
    {
        thread_local bool flag = true;
        return flag;
    }
    FreeBlock*& head(std::size_t sizeClass) { return heads_[sizeClass]; }

private:
    std::array<FreeBlock*, kClasses> heads_{};
};

FreeLists& lists()
{
    thread_local FreeLists mine;
    return mine;
}

// The address sanitizer should see every block freed, so that a use after the end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t classOf(std::size_t size) { return kPooled ? (size + kGrain - 1) / kGrain - 1 : kClasses; }

}  // namespace

void* takeBlock(std::size_t size)
{
    const std::size_t c = classOf(size);
    if (c >= kClasses || !FreeLists::alive()) return ::operator new((c + 1) * kGrain);
    FreeBlock*& head = lists().head(c);
    if (!head) return ::operator new((c + 1) * kGrain);
    FreeBlock* block = head;
    head = block->next;
    return block;
}

void giveBackBlock(void* block, std::size_t size) noexcept
{
    const std::size_t c = classOf(size);
    if (c >= kClasses || !FreeLists::alive()) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = lists().head(c);
    head = new (block) FreeBlock{head};
}

}  // namespace mh
