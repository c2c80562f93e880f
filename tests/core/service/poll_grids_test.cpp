/*
 * Checks the text grids behind the poll window. Answers from the device fill the read columns,
 * Copy_Status() carries read states over to the write column, and write_disabled() turns that
 * column into the flags to send. FormShow() resets the write states and descriptions but leaves
 * what the device reported.
 */
#include "core/service/poll_grids.h"

#include <gtest/gtest.h>

namespace trelmar::service {
namespace {

TEST(PollGrids, OpeningResetsWhatTheUserSendsAndKeepsWhatTheDeviceSaid)
{
    PollGrids g;
    g.apply(StatusAnswer{{true, false}});
    g.apply(ErrorsAnswer{{5}});
    g.write_status[3] = "Disable";
    g.description[0] = "Read; ...";
    g.FormShow();
    EXPECT_EQ(g.read_status[0], "Disable");
    EXPECT_EQ(g.read_status[1], "Enable");
    EXPECT_EQ(g.read_status[2], "") << "beyond the answer: as before";
    EXPECT_EQ(g.errors[0], "5");
    EXPECT_EQ(g.write_status[3], "Enable");
    EXPECT_EQ(g.write_status[1023], "Enable");
    EXPECT_EQ(g.description[0], "");
}

TEST(PollGrids, AnswersFillOnlyTheRowsTheyReach)
{
    PollGrids g;
    g.apply(ErrorsAnswer{{1, 2, 3}});
    // The largest 32-bit counter must not turn negative, and an answer of one row leaves rows 2
    // and 3 as they were.
    g.apply(ErrorsAnswer{{4294967295u}});
    EXPECT_EQ(g.errors[0], "4294967295");
    EXPECT_EQ(g.errors[1], "2");
    EXPECT_EQ(g.errors[2], "3");
    EXPECT_EQ(g.errors[3], "");
}

TEST(PollGrids, CopyTakesOnlyReadStatesAndWriteSendsOnlyExactDisable)
{
    PollGrids g;
    g.FormShow();
    g.apply(StatusAnswer{{true, false, true}});
    g.read_status[3] = "something else";
    g.write_status[3] = "Disable";
    g.write_status[5] = "Disable"; // row 6 never read
    g.Copy_Status();
    EXPECT_EQ(g.write_status[0], "Disable");
    EXPECT_EQ(g.write_status[1], "Enable");
    EXPECT_EQ(g.write_status[2], "Disable");
    EXPECT_EQ(g.write_status[3], "Disable") << "a read cell that is neither state is not copied";
    EXPECT_EQ(g.write_status[5], "Disable") << "an empty read cell keeps the row's write state";

    // Different case or an empty cell does not count as Disable, so rows 8 and 9 are sent as
    // enabled.
    g.write_status[7] = "disable";
    g.write_status[8] = "";
    const auto disabled = g.write_disabled();
    PollFlags expected(kPolls);
    expected[0] = expected[2] = expected[3] = expected[5] = true;
    EXPECT_EQ(disabled, expected);
}

} // namespace
} // namespace trelmar::service
