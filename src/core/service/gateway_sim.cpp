/*
 * Plays the gateway's side of the service protocol in memory. receive picks a case by the
 * datagram's first byte and checks its length before touching any state. The disabled flags, error
 * counters and transparent mode then last between datagrams: write requests change the flags or
 * the mode, read requests encode what is held. tick raises the counters of the enabled polls.
 * Polls are numbered from 1 in logs and arguments but from 0 in the vectors, so each crossing
 * between them adds or subtracts one.
 */
#include "core/service/gateway_sim.h"

#include "core/app/text_convert.h"

#include <algorithm>
#include <cstdio>

namespace trelmar::service {

namespace {

std::string hex_code(std::uint8_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

GatewaySim::Reply ignored(const std::string& why)
{
    // No answer bytes, and the flag set so that the caller can tell this from an applied write,
    // which has no answer either. GatewayTraffic cuts this exact prefix off the log, so the two
    // texts must stay alike.
    return {{}, "ignored: " + why, true};
}

GatewaySim::Reply ignored_length(const char* code, size_t expected, size_t got)
{
    return ignored(std::string(code) + " takes " + byte_count(expected) + ", got " + std::to_string(got));
}

std::vector<int> disabled_polls(const PollFlags& disabled)
{
    std::vector<int> polls;
    for (size_t i = 0; i < disabled.size(); ++i)
        if (disabled[i])
            polls.push_back(static_cast<int>(i) + 1);
    return polls;
}

} // namespace

GatewaySim::GatewaySim(std::vector<PollRow> table)
    : m_has_table(true)
    , m_table(std::move(table))
{
}

int GatewaySim::polls_running() const
{
    // Rows past kPolls have no flag or counter. The cap keeps loops over the running polls inside
    // those vectors as well as inside the table.
    return m_has_table ? static_cast<int>(std::min(m_table.size(), static_cast<size_t>(kPolls))) : kPolls;
}

void GatewaySim::tick()
{
    // A disabled poll keeps the count it had; reading the counters with B2 does not reset them
    // either.
    const int running = polls_running();
    for (int i = 0; i < running; ++i)
        if (!m_disabled[static_cast<size_t>(i)])
            ++m_errors[static_cast<size_t>(i)];
}

GatewaySim::Reply GatewaySim::set_polls(const std::vector<int>& polls, int action, const std::string& what)
{
    // Checked before the loop, so a request with a bad action leaves every flag as it was.
    if (action != 0 && action != 1)
        return ignored(what + ", action " + std::to_string(action) + " is neither 0 (enable) nor 1 (disable)");
    // The index is not checked here, so callers must pass numbers from 1 to kPolls. B5 takes them
    // from the running polls, and B6 can reach only 1 to 256 from its one byte.
    for (const int poll : polls)
        m_disabled[static_cast<size_t>(poll - 1)] = action == 1;
    // A slave that owns no poll is still a valid request: logged as applied, not ignored.
    if (polls.empty())
        return {{}, what + ": no poll"};
    return {{},
        what + ": " + (polls.size() == 1 ? "poll " : "polls ") + poll_list_text(polls)
            + (action == 1 ? " disabled" : " enabled")};
}

GatewaySim::Reply GatewaySim::receive(std::span<const std::uint8_t> d)
{
    if (d.empty())
        return ignored("an empty datagram");
    switch (d[0]) {
    case ReadStatus: {
        if (d.size() != 1)
            return ignored_length("B0", 1, d.size());
        // The answer starts with the request's own code, followed by the data.
        Reply r{{ReadStatus}, {}};
        put_bitmap(m_disabled, r.answer, kBitmapBytes);
        r.log = "B0 read poll status: answered, disabled " + poll_list_text(disabled_polls(m_disabled));
        return r;
    }
    case WriteStatus: {
        if (d.size() != 1 + kBitmapBytes + 1)
            return ignored_length("B1", 1 + kBitmapBytes + 1, d.size());
        // The bitmap replaces all flags at once. The length includes one byte after the bitmap,
        // which is required but not read here.
        m_disabled = read_bitmap(d.subspan(1, kBitmapBytes));
        return {{},
            "B1 write poll status: disabled " + poll_list_text(disabled_polls(m_disabled))
                + ", every other poll enabled"};
    }
    case ReadErrors: {
        if (d.size() != 1)
            return ignored_length("B2", 1, d.size());
        Reply r{{ReadErrors}, {}};
        for (const auto count : m_errors)
            put_counter(count, r.answer);
        // max_element gives the first of equal counters, so a tie names the lowest poll; with all
        // counters at zero the log says 0 for poll 1.
        const auto most = std::max_element(m_errors.begin(), m_errors.end());
        r.log = "B2 read error counters: answered, highest " + std::to_string(*most) + " (poll "
            + std::to_string(most - m_errors.begin() + 1) + ")";
        return r;
    }
    case WriteMode:
        if (d.size() != 2)
            return ignored_length("B3", 2, d.size());
        // Any value but 1 switches the mode off, unlike the action byte of B5 and B6, where values
        // other than 0 and 1 are ignored.
        m_transparent = d[1] == 1;
        return {{}, std::string("B3 write transparent mode: ") + (m_transparent ? "enabled" : "disabled")};
    case ReadMode:
        if (d.size() != 1)
            return ignored_length("B4", 1, d.size());
        return {{ReadMode, static_cast<std::uint8_t>(m_transparent ? 1 : 0)},
            std::string("B4 read transparent mode: answered ") + (m_transparent ? "enabled" : "disabled")};
    case SlavePolls: {
        if (d.size() != 3)
            return ignored_length("B5", 3, d.size());
        const std::string what = "B5 polls of slave " + std::to_string(d[1]);
        if (!m_has_table)
            return ignored(what + ", no table given, so no poll belongs to a slave");
        std::vector<int> polls;
        // The fallback -1 equals no byte value, so a row whose slave ID gives no number matches no
        // request, not even one for slave 0.
        for (int i = 0; i < polls_running(); ++i)
            if (decimal_or_hex_or(m_table[static_cast<size_t>(i)].slave_id, -1) == d[1])
                polls.push_back(i + 1);
        return set_polls(polls, d[2], what);
    }
    case OnePoll:
        if (d.size() != 3)
            return ignored_length("B6", 3, d.size());
        // Counted from 0: number 0 is the first poll.
        return set_polls({d[1] + 1}, d[2], "B6 number " + std::to_string(d[1]));
    default:
        return ignored(hex_code(d[0]) + " is no service code (" + byte_count(d.size()) + ")");
    }
}

std::string poll_list_text(const std::vector<int>& polls)
{
    if (polls.empty())
        return "none";
    std::string text;
    // Up to 16 ranges are written out; a 17th discards the text for the summary. The odd numbers
    // from 1 to 33 thus give "17 polls from 1 to 33".
    int ranges = 0;
    // Each pass takes one run of consecutive numbers, from i to j, and continues behind it. For 3,
    // 5, 6, 7, 8, 9 the first pass writes "3" and the second ", 5-9". The list must be ascending
    // for the ranges and the summary to hold.
    for (size_t i = 0; i < polls.size();) {
        size_t j = i;
        while (j + 1 < polls.size() && polls[j + 1] == polls[j] + 1)
            ++j;
        // A scattered list is summed up rather than filling a screen.
        if (++ranges > 16)
            return std::to_string(polls.size()) + " polls from " + std::to_string(polls.front()) + " to "
                + std::to_string(polls.back());
        text += (text.empty() ? "" : ", ") + std::to_string(polls[i]);
        if (j > i)
            text += "-" + std::to_string(polls[j]);
        i = j + 1;
    }
    return text;
}

std::string byte_count(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace trelmar::service
