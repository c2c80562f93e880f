// The date and time of day, local and in UTC, for what is stamped into written files; replaceable
// in tests.
#pragma once

namespace trelmar {

struct LocalDateTime
{
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
    int hour = 0;  // 0-23
    int minute = 0;
    int second = 0;
};

class WallClock
{
public:
    virtual ~WallClock() = default;
    virtual LocalDateTime now() const = 0;
    // The same moment in UTC, for records read in other time zones.
    virtual LocalDateTime utc_now() const = 0;
};

} // namespace trelmar
