#include "core/service/poll_grids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

    g.write_status[7] = "disable";
    g.write_status[8] = "";
    const auto disabled = g.write_disabled();
    PollFlags expected(kPolls);
    expected[0] = expected[2] = expected[3] = expected[5] = true;
    EXPECT_EQ(disabled, expected);
}

TEST(PollGrids, TheProjectsPollsAreTheRowsItsTableDescribes)
{
    PollGrids g;
    EXPECT_EQ(g.rows_shown(true), 0) << "no table yet";
    EXPECT_EQ(g.rows_shown(false), 1024);
    g.describe({"Read; a", "Read; b", "Write; c"});
    EXPECT_EQ(g.rows_shown(true), 3);
    EXPECT_EQ(g.description[2], "Write; c");
    EXPECT_EQ(g.description[3], "");
    g.FormShow();
    EXPECT_EQ(g.rows_shown(true), 0) << "each opening reads the table again";

    // More rows than polls: the grids end at the last poll.
    g.describe(std::vector<std::string>(1100, "Read; x"));
    EXPECT_EQ(g.rows_shown(true), 1024);
    EXPECT_EQ(g.description[1023], "Read; x");
}

} // namespace
} // namespace trelmar::service
