// Local wall-clock time for the stamps the file writers put into their files.
#include "base/uClock.h"

#include <ctime>

namespace brenvik {

TLocalTime LocalTimeNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace brenvik
