// Local wall-clock time for the stamps the file writers put into their files.
#pragma once

namespace brenvik {

struct TLocalTime {
    int Year = 1980; // the earliest a zip entry can carry
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

TLocalTime LocalTimeNow();

} // namespace brenvik
