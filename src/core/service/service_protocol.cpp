/*
 * Translates between service requests or answers and their bytes. Each request carries, beside its
 * bytes, the command number that parse_answer later gets as last_cmd, so an answer is understood
 * only when it fits the read sent last. Flags travel as a bitmap and counters as four bytes,
 * lowest first. The simulator uses the same bitmap and counter functions for its side, so a change
 * to them alters both ends together.
 */
#include "core/service/service_protocol.h"

#include "core/app/text_convert.h"

#include <algorithm>

namespace trelmar::service {

namespace {

constexpr int kSlaveRangeText = 1239;
constexpr int kPollRangeText = 1240;

CheckedRequest checked(Code code, std::string_view typed, int low, int high, int error_text, int action)
{
    // Typed text that is no integer counts as -1, which no range takes.
    const int value = decimal_or_hex_or(typed, -1);
    // The callers' ranges end at 247 and 255, so a value that passes fits its single byte without
    // loss.
    if (value < low || value > high)
        return {std::nullopt, error_text};
    return {Request{{code, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(action)},
                code == SlavePolls ? 5 : 6},
        0};
}

} // namespace

Request read_status_request()
{
    return {{ReadStatus}, 0};
}

Request write_status_request(const PollFlags& disabled)
{
    Request r{{WriteStatus}, kUnchanged};
    // The gateway expects one byte more than the polls need, always zero.
    put_bitmap(disabled, r.bytes, kBitmapBytes);
    r.bytes.push_back(0);
    return r;
}

Request read_errors_request()
{
    return {{ReadErrors}, 2};
}

Request write_mode_request(bool enable)
{
    return {{WriteMode, static_cast<std::uint8_t>(enable ? 1 : 0)}, kUnchanged};
}

Request read_mode_request()
{
    return {{ReadMode}, 4};
}

CheckedRequest slave_request(std::string_view slave_id, int action)
{
    return checked(SlavePolls, slave_id, 1, 247, kSlaveRangeText, action);
}

CheckedRequest poll_request(std::string_view poll_number, int action)
{
    return checked(OnePoll, poll_number, 0, 255, kPollRangeText, action);
}

// Empty input, or a code that does not fit last_cmd, gives nothing, while the right code without
// enough data gives an EmptyAnswer, so the caller can tell the two apart.
std::optional<Answer> parse_answer(int last_cmd, std::span<const std::uint8_t> d)
{
    const size_t n = d.size();
    if (n < 1)
        return std::nullopt;
    if (last_cmd == 0 && d[0] == ReadStatus) {
        if (n < 2)
            return EmptyAnswer{ReadStatus};
        return StatusAnswer{read_bitmap(d.subspan(1))};
    }
    if (last_cmd == 2 && d[0] == ReadErrors) {
        // Whole counters only.
        if (n < 5)
            return EmptyAnswer{ReadErrors};
        ErrorsAnswer a;
        // Bytes left over at the end are dropped: with 10 bytes, counters start at 1 and 5, and a
        // third at 9 would need 13.
        for (size_t p = 1; p + 4 <= n && a.counters.size() < static_cast<size_t>(kPolls); p += 4)
            a.counters.push_back(static_cast<std::uint32_t>(d[p]) | static_cast<std::uint32_t>(d[p + 1]) << 8
                | static_cast<std::uint32_t>(d[p + 2]) << 16 | static_cast<std::uint32_t>(d[p + 3]) << 24);
        return a;
    }
    if (last_cmd == 4 && d[0] == ReadMode) {
        if (n < 2)
            return EmptyAnswer{ReadMode};
        return ModeAnswer{d[1] == 1};
    }
    return std::nullopt;
}

void put_bitmap(const PollFlags& disabled, Bytes& out, int bytes)
{
    // The bitmap is appended, so a code byte already in out stays in front. Index 9 sets bit 1 of
    // the second bitmap byte, 0x02; flags beyond the given bytes are left out.
    const size_t first = out.size();
    out.resize(first + static_cast<size_t>(bytes), 0);
    const size_t polls = std::min(disabled.size(), static_cast<size_t>(bytes) * 8);
    for (size_t i = 0; i < polls; ++i)
        if (disabled[i])
            out[first + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
}

PollFlags read_bitmap(std::span<const std::uint8_t> bitmap)
{
    // The result is as long as the data allows, up to kPolls: two bytes give 16 flags, which is
    // how a partial status shows.
    const size_t polls = std::min(bitmap.size() * 8, static_cast<size_t>(kPolls));
    PollFlags disabled(polls);
    for (size_t i = 0; i < polls; ++i)
        disabled[i] = (bitmap[i / 8] >> (i % 8)) & 1;
    return disabled;
}

void put_counter(std::uint32_t value, Bytes& out)
{
    // The cast keeps the low eight bits of each shift: 0x01020304 goes out as 04 03 02 01, the
    // order parse_answer puts together again.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace trelmar::service
