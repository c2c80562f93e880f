/*
 * Compares the wall clock with Qt's local time and checks that the steady clock advances at least
 * as far as a sleep lasts.
 */
#include "platform/system_clocks.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <thread>

namespace trelmar {
namespace {

TEST(SystemClocks, WallClockIsTheLocalDateAndTime)
{
    // The clock gives whole seconds: 12:00:00.900 is read as 12:00:00, which would fall before an
    // exact lower bound.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    const LocalDateTime t = SystemWallClock().now();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime got(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    ASSERT_TRUE(got.isValid());
    EXPECT_LE(before, got);
    EXPECT_LE(got, after);
}

TEST(SystemClocks, SteadyClockMovesOn)
{
    const SteadyClock clock;
    const auto start = clock.now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(clock.now() - start, std::chrono::milliseconds(20));
}

} // namespace
} // namespace trelmar
