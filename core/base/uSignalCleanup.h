// Temporary files that an interrupted program removes: while one is registered, SIGTERM or
// SIGINT removes it before the program ends by the signal.
#pragma once

#include <string_view>

namespace brenvik {

// Handles SIGTERM and SIGINT while it lives: every registered file is removed, then the
// signal ends the program as it would have. A program's entry makes one; without it the
// signals keep their usual effect and registrations cost nothing.
class TSignalCleanup {
  public:
    TSignalCleanup();
    ~TSignalCleanup();
    TSignalCleanup(const TSignalCleanup&) = delete;
    TSignalCleanup& operator=(const TSignalCleanup&) = delete;
};

// The file Name in the folder open as Dir, registered for removal on those signals until the
// object goes or Release is called (once the file has its final name). Dir must stay open
// meanwhile. Registers nothing when the name is too long or every place is taken.
class TRemoveOnSignal {
  public:
    TRemoveOnSignal(int Dir, std::string_view Name) noexcept;
    ~TRemoveOnSignal() { Release(); }
    TRemoveOnSignal(const TRemoveOnSignal&) = delete;
    TRemoveOnSignal& operator=(const TRemoveOnSignal&) = delete;
    void Release() noexcept;

  private:
    int slot_ = -1;
};

} // namespace brenvik
