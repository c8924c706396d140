// Temporary files removed on SIGTERM and SIGINT.
#include "base/uSignalCleanup.h"

#include <atomic>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace brenvik {

namespace {

// Room for the short hidden names of temporary files.
constexpr std::size_t NameRoom = 64;
constexpr int SlotCount = 32;

enum TSlotState : int { Free = 0, Filling = 1, Armed = 2 };

struct TSlot {
    std::atomic<int> State{Free};
    int Dir = -1;
    char Name[NameRoom] = {};
};

// The one table of the process: a signal handler reaches nothing but static storage. Lock-free
// atomics and unlinkat are safe in a handler.
TSlot Slots[SlotCount];
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction OldTerm {};
struct sigaction OldInt {};

void RemoveRegistered(int Signal) {
    for (TSlot& s : Slots) {
        if (s.State.load() == Armed) {
            ::unlinkat(s.Dir, s.Name, 0);
        }
    }
    // The handler was reset on entry (SA_RESETHAND): the signal, pending until the handler
    // returns, then ends the program as it would have.
    ::raise(Signal);
}

} // namespace

TSignalCleanup::TSignalCleanup() {
    struct sigaction sa {};
    sa.sa_handler = RemoveRegistered;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGTERM);
    sigaddset(&sa.sa_mask, SIGINT);
    sa.sa_flags = SA_RESETHAND;
    ::sigaction(SIGTERM, &sa, &OldTerm);
    ::sigaction(SIGINT, &sa, &OldInt);
}

TSignalCleanup::~TSignalCleanup() {
    ::sigaction(SIGTERM, &OldTerm, nullptr);
    ::sigaction(SIGINT, &OldInt, nullptr);
}

TRemoveOnSignal::TRemoveOnSignal(int Dir, std::string_view Name) noexcept {
    if (Name.size() >= NameRoom) {
        return;
    }
    for (int k = 0; k < SlotCount; ++k) {
        int expected = Free;
        if (Slots[k].State.compare_exchange_strong(expected, Filling)) {
            Slots[k].Dir = Dir;
            std::memcpy(Slots[k].Name, Name.data(), Name.size());
            Slots[k].Name[Name.size()] = '\0';
            Slots[k].State.store(Armed);
            slot_ = k;
            return;
        }
    }
}

void TRemoveOnSignal::Release() noexcept {
    if (slot_ >= 0) {
        Slots[slot_].State.store(Free);
        slot_ = -1;
    }
}

} // namespace brenvik
