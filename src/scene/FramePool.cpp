#include "scene/FramePool.h"

#include <array>
#include <new>

namespace mh {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are kept; larger ones are rare

struct FreeFrame {
    FreeFrame* next;
};

class FreeLists {
public:
    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists()
    {
        alive() = false;
        for (FreeFrame* head : heads_) {
            while (head) {
                FreeFrame* next = head->next;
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
    FreeFrame*& head(std::size_t sizeClass) { return heads_[sizeClass]; }

private:
    std::array<FreeFrame*, kClasses> heads_{};
};

FreeLists& lists()
{
    thread_local FreeLists mine;
    return mine;
}

// The address sanitizer should see every frame freed, so that a use after the end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t classOf(std::size_t size) { return kPooled ? (size + kGrain - 1) / kGrain - 1 : kClasses; }

}  // namespace

void* takeSequenceFrame(std::size_t size)
{
    const std::size_t c = classOf(size);
    if (c >= kClasses || !FreeLists::alive()) return ::operator new((c + 1) * kGrain);
    FreeFrame*& head = lists().head(c);
    if (!head) return ::operator new((c + 1) * kGrain);
    FreeFrame* frame = head;
    head = frame->next;
    return frame;
}

void giveBackSequenceFrame(void* frame, std::size_t size) noexcept
{
    const std::size_t c = classOf(size);
    if (c >= kClasses || !FreeLists::alive()) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = lists().head(c);
    head = new (frame) FreeFrame{head};
}

}  // namespace mh
