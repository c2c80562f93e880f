/*
 * Tests the poll window's data without a window: PollGrids holds the columns of read states, write
 * states, errors and descriptions as text, and PollHistory wraps changes to them so they can be
 * undone. Device answers fill the read side, Copy_Status carries read states over to the write
 * side, and write_disabled turns the write side into the flags to send. Rows are counted from 0 in
 * the code, so row 3 is poll 4.
 */
#include "core/service/poll_grids.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace trelmar::service {
namespace {

// The two answers are applied before FormShow to show that opening leaves the read side alone. A
// true in a status answer means disabled, so {true, false} reads Disable, Enable.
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
    // A shorter answer rewrites its own rows and leaves the others, so rows 1 and 2 keep 2 and 3.
    // The value is the largest unsigned 32-bit number and must not come out negative.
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

    // Neither a different case nor an empty cell counts as disabled, so rows 7 and 8 are sent as
    // enabled.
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
    // A table of 1100 rows is cut to the 1024 polls, and the last of them still gets its
    // description.
    EXPECT_EQ(g.rows_shown(true), 1024);
    EXPECT_EQ(g.description[1023], "Read; x");
}

// The write statuses as "E" and "D" from poll 1 on; the rest are "Enable".
std::string states(const PollGrids& g, int polls)
{
    std::string out;
    for (int r = 0; r < polls; ++r)
        out += g.write_status[static_cast<size_t>(r)] == "Disable" ? 'D' : 'E';
    return out;
}

TEST(PollHistory, EachChangeIsOneStepUndoneAndRedoneWhole)
{
    PollGrids g;
    g.FormShow();
    // Sets the read side to D, E, D, D, which the copy below brings over to the write side.
    g.apply(StatusAnswer{{true, false, true, true}});
    PollHistory h;
    const auto set = [](int row, const char* text) {
        return [row, text](PollGrids& grids) { grids.write_status[static_cast<size_t>(row)] = text; };
    };
    // apply runs the change and returns the first row it altered, or nothing if the grids stayed
    // the same.
    EXPECT_EQ(h.apply(g, set(1, "Disable")), 1);
    EXPECT_EQ(h.apply(g, set(1, "Disable")), std::nullopt) << "the same state again is no step";
    // Turns EDEEE into DEDDE. All four of the first rows change, so the result is row 0; row 4 has
    // no read state and keeps its own.
    EXPECT_EQ(h.apply(g, [](PollGrids& grids) { grids.Copy_Status(); }), 0);
    EXPECT_EQ(h.steps(), 2u);

    struct Move
    {
        bool undo;
        std::optional<int> poll;
        const char* after;
    };
    // The moves run in order on the same grids, each starting from the state the one before it
    // left. The last undo leaves the copy waiting to be redone, which the next change relies on.
    const Move moves[] = {
        {true, 0, "EDEEE"},            // the copy, every row it changed at once
        {true, 1, "EEEEE"},            // the edited cell
        {true, std::nullopt, "EEEEE"}, // nothing left to undo
        {false, 1, "EDEEE"},
        {false, 0, "DEDDE"},
        {false, std::nullopt, "DEDDE"},
        {true, 0, "EDEEE"},
    };
    for (const Move& m : moves) {
        const auto poll = m.undo ? h.undo(g) : h.redo(g);
        EXPECT_EQ(poll, m.poll) << (m.undo ? "undo to " : "redo to ") << m.after;
        EXPECT_EQ(states(g, 5), m.after);
    }

    // A new change drops what was undone.
    EXPECT_TRUE(h.can_redo());
    // Starts from EDEEE with the copy undone. Setting row 4 gives EDEED and discards the copy,
    // leaving two steps: row 1 and row 4.
    EXPECT_EQ(h.apply(g, set(4, "Disable")), 4);
    EXPECT_FALSE(h.can_redo());
    EXPECT_EQ(h.redo(g), std::nullopt);
    EXPECT_EQ(states(g, 5), "EDEED");
    EXPECT_EQ(h.undo(g), 4);
    EXPECT_EQ(h.undo(g), 1);
    EXPECT_EQ(states(g, 5), "EEEEE");

    h.clear();
    EXPECT_FALSE(h.can_undo());
    EXPECT_FALSE(h.can_redo());
    EXPECT_EQ(h.undo(g), std::nullopt);
}

TEST(PollHistory, TheOldestStepsGoFirst)
{
    PollGrids g;
    g.FormShow();
    PollHistory h;
    // Each change uses a row of its own, so kMaxSteps + 5 must stay within the 1024 rows.
    const int changes = static_cast<int>(PollHistory::kMaxSteps) + 5;
    for (int r = 0; r < changes; ++r)
        h.apply(g, [r](PollGrids& grids) { grids.write_status[static_cast<size_t>(r)] = "Disable"; });
    EXPECT_EQ(h.steps(), PollHistory::kMaxSteps);
    int undone = 0;
    std::optional<int> last;
    // Tests whether there is a value, not the value itself, so an undo that returns row 0 would
    // not end the loop.
    while (const auto poll = h.undo(g)) {
        last = poll;
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(PollHistory::kMaxSteps));
    EXPECT_EQ(last, 5) << "the first five changes are beyond undo";
    // Rows 0 to 4 stay disabled because their steps were pushed out; row 5 is the oldest that
    // could still be undone.
    EXPECT_EQ(states(g, 6), "DDDDDE");
}

} // namespace
} // namespace trelmar::service
