// The real clocks: a monotonic one for waits, the local calendar for stamps.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/wall_clock.h"

namespace trelmar {

class SteadyClock : public Clock
{
public:
    std::chrono::milliseconds now() const override;
};

class SystemWallClock : public WallClock
{
public:
    LocalDateTime now() const override;
    LocalDateTime utc_now() const override;
};

} // namespace trelmar
