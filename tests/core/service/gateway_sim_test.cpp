/*
 * Drives the simulated gateway with datagrams made by the client's own request functions and reads
 * its answers through the client's parser, so both sides are held to the same format. Reads bring
 * back an answer, writes change the state and give just a log line, and malformed datagrams are
 * ignored with a reason. Flags are indexed from 0 whereas polls are numbered from 1 in the logs
 * and in the simulator's accessors, so flag 9 is poll 10.
 */
#include "core/service/gateway_sim.h"

#include <gtest/gtest.h>

namespace trelmar::service {
namespace {

// Takes ints so that the lists below need no casts; a value above 255 would be cut to its low
// eight bits.
Bytes bytes(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

// The polls the gateway reports disabled, read through the client's own rules.
PollFlags read_status(GatewaySim& sim)
{
    const auto reply = sim.receive(read_status_request().bytes);
    // One leading byte, then 1024 polls at one bit each, which is 128 bytes.
    EXPECT_EQ(reply.answer.size(), 129u);
    return std::get<StatusAnswer>(*parse_answer(0, reply.answer)).disabled;
}

std::vector<std::uint32_t> read_errors(GatewaySim& sim)
{
    const auto reply = sim.receive(read_errors_request().bytes);
    // One leading byte, then a four-byte counter for each of the 1024 polls.
    EXPECT_EQ(reply.answer.size(), 1u + 4 * 1024);
    return std::get<ErrorsAnswer>(*parse_answer(2, reply.answer)).counters;
}

// The last row spells its slave with a leading blank, and the slave test expects it under slave 2,
// so slaves cannot be matched by exact text.
std::vector<PollRow> table()
{
    // Polls 1-3 read rows, 4-5 write rows; slave 2 has polls 2 and 5.
    return {{false, "1", "Coil Status", "0", "8", "a"}, {false, "2", "Holding Register", "0", "1", ""},
        {false, "3", "Input Register", "0", "1", ""}, {true, "1", "Coil Status", "0", "1", ""},
        {true, " 2", "Holding Register", "0", "1", ""}};
}

TEST(GatewaySim, AnswersReadsAndAppliesWritesAsTheClientBuildsThem)
{
    GatewaySim sim;
    EXPECT_EQ(read_status(sim), PollFlags(kPolls));

    PollFlags wanted(kPolls);
    // The first and the last flag are among them, so a shift by one in the bit packing would show
    // up.
    wanted[0] = wanted[9] = wanted[1023] = true;
    const auto write = sim.receive(write_status_request(wanted).bytes);
    EXPECT_TRUE(write.answer.empty());
    EXPECT_EQ(write.log, "B1 write poll status: disabled 1, 10, 1024, every other poll enabled");
    EXPECT_EQ(read_status(sim), wanted);

    EXPECT_EQ(sim.receive(read_mode_request().bytes).answer, bytes({0xB4, 0x00}));
    sim.receive(write_mode_request(true).bytes);
    EXPECT_TRUE(sim.transparent_mode());
    EXPECT_EQ(sim.receive(read_mode_request().bytes).answer, bytes({0xB4, 0x01}));

    // B6 counts polls from 0.
    EXPECT_EQ(sim.receive(poll_request("0", 0).request->bytes).log, "B6 number 0: poll 1 enabled");
    // 255 is the largest number the single byte can carry, so B6 reaches no further than poll 256.
    EXPECT_EQ(sim.receive(poll_request("255", 1).request->bytes).log, "B6 number 255: poll 256 disabled");
    EXPECT_FALSE(sim.disabled(1));
    EXPECT_TRUE(sim.disabled(256));
}

TEST(GatewaySim, SlaveCommandsActOnTheTablesPollsOfThatSlave)
{
    GatewaySim sim(table());
    EXPECT_EQ(sim.receive(slave_request("2", 1).request->bytes).log, "B5 polls of slave 2: polls 2, 5 disabled");
    PollFlags expected(kPolls);
    expected[1] = expected[4] = true;
    EXPECT_EQ(read_status(sim), expected);
    // A slave without polls is still a valid request: it changes nothing, but its log does not say
    // ignored.
    EXPECT_EQ(sim.receive(slave_request("9", 1).request->bytes).log, "B5 polls of slave 9: no poll");
    EXPECT_EQ(sim.receive(slave_request("2", 0).request->bytes).log, "B5 polls of slave 2: polls 2, 5 enabled");
    EXPECT_EQ(read_status(sim), PollFlags(kPolls));

    // Without a table no poll can be assigned to a slave, so here the same command is ignored.
    GatewaySim without_table;
    const auto r = without_table.receive(slave_request("2", 1).request->bytes);
    EXPECT_EQ(r.log.rfind("ignored", 0), 0u) << r.log;
    EXPECT_EQ(read_status(without_table), PollFlags(kPolls));
}

TEST(GatewaySim, CountsErrorsOfRunningEnabledPollsOnly)
{
    GatewaySim sim(table());
    EXPECT_EQ(sim.polls_running(), 5);
    // B6 counts from 0, so number 2 is poll 3.
    sim.receive(poll_request("2", 1).request->bytes); // poll 3 off
    sim.tick();
    sim.tick();
    const auto counters = read_errors(sim);
    // Two ticks add 2 to each running poll. Poll 3 stays at 0 because it is disabled, and the
    // sixth because the table has just five rows.
    EXPECT_EQ((std::vector<std::uint32_t>(counters.begin(), counters.begin() + 6)),
        (std::vector<std::uint32_t>{2, 2, 0, 2, 2, 0}));

    // Without a table even the last poll, 1024, is counted.
    GatewaySim all;
    all.tick();
    EXPECT_EQ(all.errors(1024), 1u);
}

TEST(GatewaySim, IgnoresWhatIsNoRequestAndSaysWhy)
{
    GatewaySim sim;
    const struct
    {
        Bytes datagram;
        const char* log;
    } cases[] = {
        {{}, "ignored: an empty datagram"},
        {bytes({0xB0, 0x00}), "ignored: B0 takes 1 byte, got 2"},
        {bytes({0xB1, 0xFF}), "ignored: B1 takes 130 bytes, got 2"},
        {bytes({0xB3}), "ignored: B3 takes 2 bytes, got 1"},
        {bytes({0xB5, 1}), "ignored: B5 takes 3 bytes, got 2"},
        {bytes({0xB6, 1, 2}), "ignored: B6 number 1, action 2 is neither 0 (enable) nor 1 (disable)"},
        {bytes({0x41, 0x42}), "ignored: 0x41 is no service code (2 bytes)"},
        {bytes({0x41}), "ignored: 0x41 is no service code (1 byte)"},
    };
    for (const auto& c : cases) {
        const auto r = sim.receive(c.datagram);
        EXPECT_TRUE(r.answer.empty());
        EXPECT_EQ(r.log, c.log);
        EXPECT_TRUE(r.ignored) << c.log;
    }
    EXPECT_FALSE(sim.receive(read_mode_request().bytes).ignored);
    EXPECT_FALSE(sim.receive(write_mode_request(false).bytes).ignored);
    // The two accepted requests above touch the mode alone, so the poll flags must still be as
    // they were at the start.
    EXPECT_EQ(read_status(sim), PollFlags(kPolls)) << "nothing changed";
}

TEST(GatewaySim, PollListsAreRangesAndLongOnesAreSummedUp)
{
    EXPECT_EQ(poll_list_text({}), "none");
    EXPECT_EQ(poll_list_text({3, 5, 6, 7, 9}), "3, 5-7, 9");
    std::vector<int> odd;
    for (int p = 1; p <= 99; p += 2)
        odd.push_back(p);
    // Odd numbers never form a range, so the list would have 50 separate items; count, first and
    // last stand in for them.
    EXPECT_EQ(poll_list_text(odd), "50 polls from 1 to 99");
}

} // namespace
} // namespace trelmar::service
