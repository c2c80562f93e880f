/*
 * Checks the bytes that go to the device and the reading of those that come back, with no network
 * or time involved. The first byte of a datagram is its code; for polls, a bitmap follows with the
 * lowest bit first, and for errors, four-byte counters follow with the lowest byte first. Each
 * request also says what becomes of Last_CMD, and parse_answer uses that value to decide which
 * code it accepts. The last test joins both directions by reading a written bitmap back.
 */
#include "core/service/service_protocol.h"

#include <gtest/gtest.h>

namespace trelmar::service {
namespace {

// Lets the tables list bytes as plain int values; each is cut to its low eight bits.
Bytes bytes(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

// Takes poll numbers as users see them, counted from 1, so poll 10 sets index 9. The numbers must
// lie between 1 and kPolls, as nothing here checks them.
PollFlags disabled_polls(std::initializer_list<int> polls)
{
    PollFlags flags(kPolls);
    for (int p : polls)
        flags[static_cast<size_t>(p - 1)] = true;
    return flags;
}

TEST(ServiceProtocol, RequestsCarryTheirCodeFieldsAndLastCmd)
{
    // 130 bytes are the code, 128 bytes for 1024 polls and one more. Poll 1 is bit 0 of byte 1,
    // giving 0x01; poll 10 has index 9, which is bit 1 of byte 2, giving 0x02.
    Bytes b1_rows_1_and_10(130, 0);
    b1_rows_1_and_10[0] = 0xB1;
    b1_rows_1_and_10[1] = 0x01;
    b1_rows_1_and_10[2] = 0x02;
    Bytes b1_all_disabled(130, 0xFF);
    b1_all_disabled[0] = 0xB1;
    b1_all_disabled[129] = 0; // the byte after the 1024 polls stays zero
    Bytes b1_none(130, 0);
    b1_none[0] = 0xB1;

    // Mind the second argument: B3 sends 0x01 to enable, while B5 and B6 send 0x01 to disable. B5
    // and B6 also set Last_CMD without awaiting an answer, whereas B1 and B3 leave it as it was.
    const struct
    {
        const char* what;
        Request request;
        Bytes bytes;
        int last_cmd;
        bool awaits;
    } cases[] = {
        {"B0", read_status_request(), bytes({0xB0}), 0, true},
        {"B1 every poll enabled", write_status_request(PollFlags(kPolls)), b1_none, kUnchanged, false},
        {"B1 polls 1 and 10 disabled", write_status_request(disabled_polls({1, 10})), b1_rows_1_and_10, kUnchanged,
            false},
        {"B1 every poll disabled", write_status_request(PollFlags(kPolls, true)), b1_all_disabled, kUnchanged, false},
        {"B2", read_errors_request(), bytes({0xB2}), 2, true},
        {"B3 enable", write_mode_request(true), bytes({0xB3, 0x01}), kUnchanged, false},
        {"B3 disable", write_mode_request(false), bytes({0xB3, 0x00}), kUnchanged, false},
        {"B4", read_mode_request(), bytes({0xB4}), 4, true},
        {"B5 247 enable", *slave_request("247", 0).request, bytes({0xB5, 0xF7, 0x00}), 5, false},
        {"B5 1 disable", *slave_request("1", 1).request, bytes({0xB5, 0x01, 0x01}), 5, false},
        {"B6 0 enable", *poll_request("0", 0).request, bytes({0xB6, 0x00, 0x00}), 6, false},
        {"B6 255 disable", *poll_request("255", 1).request, bytes({0xB6, 0xFF, 0x01}), 6, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.request.bytes, c.bytes) << c.what;
        EXPECT_EQ(c.request.last_cmd, c.last_cmd) << c.what;
        EXPECT_EQ(c.request.awaits_answer(), c.awaits) << c.what;
    }
}

TEST(ServiceProtocol, SlaveAndPollNumbersOutOfRangeSendNothing)
{
    // Slaves run from 1 to 247 and polls from 0 to 255, both ends included. The hexadecimal form
    // counts by its value: $F7 is 15 * 16 + 7 = 247, the highest slave allowed.
    const struct
    {
        bool slave;
        const char* typed;
        int error_text; // 0: a request
    } cases[] = {
        {true, "0", 1239},
        {true, "248", 1239},
        {true, "x", 1239},
        {true, "", 1239},
        {true, "-1", 1239},
        {true, "1", 0},
        {true, "247", 0},
        {true, "$F7", 0}, // the integer form of the table editors
        {false, "256", 1240},
        {false, "-1", 1240},
        {false, "1.5", 1240},
        {false, "0", 0},
        {false, "255", 0},
    };
    for (const auto& c : cases) {
        const auto r = c.slave ? slave_request(c.typed, 0) : poll_request(c.typed, 0);
        EXPECT_EQ(r.request.has_value(), c.error_text == 0) << c.typed;
        EXPECT_EQ(r.error_text, c.error_text) << c.typed;
    }
}

TEST(ServiceProtocol, AnswersAreTakenOnlyAsTheirRulesSay)
{
    Bytes full_status(130, 0);
    full_status[0] = 0xB0;
    // Poll 1024 has index 1023: byte 1 + 1023 / 8 = 128, bit 1023 % 8 = 7, hence 0x80.
    full_status[128] = 0x80; // poll 1024
    full_status[129] = 0xFF; // past the grids: ignored

    // Three results are kept apart: nothing when the code is not the awaited one, EmptyAnswer when
    // the code fits but no whole item follows, and the values otherwise. Bits count from the
    // lowest, so 0x05 marks polls 1 and 3. The counter bytes 01 00 00 80 read as 0x80000001, which
    // is 2147483649.
    const struct
    {
        const char* what;
        int last_cmd;
        Bytes datagram;
        std::optional<Answer> answer;
    } cases[] = {
        {"B0 alone: an answer without data", 0, bytes({0xB0}), EmptyAnswer{0xB0}},
        {"B0 0x05: polls 1 and 3 disabled, 2 and 4-8 enabled", 0, bytes({0xB0, 0x05}),
            StatusAnswer{{true, false, true, false, false, false, false, false}}},
        {"B0 with a trailing partial byte still counts its eight bits", 0, bytes({0xB0, 0x00, 0x01}),
            StatusAnswer{{false, false, false, false, false, false, false, false, true, false, false, false, false,
                false, false, false}}},
        {"B0 while B2 is awaited", 2, bytes({0xB0, 0x05}), std::nullopt},
        {"B0 before any request", -1, bytes({0xB0, 0x05}), std::nullopt},
        {"B2 with six bytes: one counter, the last byte ignored", 2, bytes({0xB2, 1, 0, 0, 0x80, 9}),
            ErrorsAnswer{{2147483649u}}},
        {"B2 with two counters, least significant byte first", 2,
            bytes({0xB2, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}), ErrorsAnswer{{0x12345678u, 0xFFFFFFFFu}}},
        {"B2 alone", 2, bytes({0xB2}), EmptyAnswer{0xB2}},
        {"B2 without a whole counter", 2, bytes({0xB2, 1, 2, 3}), EmptyAnswer{0xB2}},
        {"B2 while B0 is awaited", 0, bytes({0xB2, 1, 0, 0, 0}), std::nullopt},
        {"B4 0x01", 4, bytes({0xB4, 0x01}), ModeAnswer{true}},
        {"B4 0x02 is disabled", 4, bytes({0xB4, 0x02}), ModeAnswer{false}},
        {"B4 0x00", 4, bytes({0xB4, 0x00}), ModeAnswer{false}},
        {"B4 alone", 4, bytes({0xB4}), EmptyAnswer{0xB4}},
        {"B4 alone while B0 is awaited", 0, bytes({0xB4}), std::nullopt},
        {"an answer to B5 is not examined", 5, bytes({0xB5, 0x01}), std::nullopt},
        {"an answer to B6 is not examined", 6, bytes({0xB6}), std::nullopt},
        {"empty", 0, {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_answer(c.last_cmd, c.datagram), c.answer) << c.what;

    const auto full = parse_answer(0, full_status);
    ASSERT_TRUE(full.has_value());
    // The reference points into full, which therefore has to outlive it.
    const auto& polls = std::get<StatusAnswer>(*full).disabled;
    ASSERT_EQ(polls.size(), 1024u) << "the 129th bitmap byte reaches past poll 1024";
    EXPECT_TRUE(polls[1023]);
    EXPECT_FALSE(polls[1022]);

    // Room for 1030 counters after the code byte; those past 1024 are dropped, as the surplus poll
    // bits are.
    Bytes many_counters(1 + 4 * 1030, 0);
    many_counters[0] = 0xB2;
    EXPECT_EQ(std::get<ErrorsAnswer>(*parse_answer(2, many_counters)).counters.size(), 1024u);
}

TEST(ServiceProtocol, WriteStatusAndReadStatusAgreeOnEveryBit)
{
    PollFlags flags(kPolls);
    // This marks each third poll. As 3 does not divide 8, neighbouring bytes get different
    // patterns, and a bit or byte put in the wrong place shows up.
    for (int i = 0; i < kPolls; ++i)
        flags[static_cast<size_t>(i)] = (i * 7) % 3 == 0;
    const auto request = write_status_request(flags);
    // Leaves off the spare last byte, so the code and 128 bitmap bytes remain. With the code
    // changed from B1 to B0, the request can pass for a status answer.
    Bytes answer(request.bytes.begin(), request.bytes.end() - 1);
    answer[0] = 0xB0;
    EXPECT_EQ(std::get<StatusAnswer>(*parse_answer(0, answer)).disabled, flags);
}

} // namespace
} // namespace trelmar::service
