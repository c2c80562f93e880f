// Datagrams from the network: whatever is awaited, an answer fills at most the grids' rows as
// its rules say; and the simulated gateway takes any datagram, answering only in the form the
// client reads.
#include "core/service/gateway_sim.h"
#include "core/service/poll_grids.h"
#include "core/service/service_session.h"
#include "fuzz_file.h"

#include <algorithm>
#include <variant>

namespace {

using namespace trelmar;
using namespace trelmar::service;

// Offers the same bytes under several awaited commands, since parse_answer judges a datagram by
// the command last sent. For -1, 5 and 6 no bytes at all may count as an answer.
void client_side(std::span<const std::uint8_t> d)
{
    static PollGrids grids;
    for (const int last_cmd : {-1, 0, 2, 4, 5, 6}) {
        const auto answer = parse_answer(last_cmd, d);
        if (!answer)
            continue;
        fuzz::require(!d.empty() && (last_cmd == 0 || last_cmd == 2 || last_cmd == 4), "only reads are answered");
        if (const auto* s = std::get_if<StatusAnswer>(&*answer)) {
            fuzz::require(last_cmd == 0 && d[0] == 0xB0 && d.size() >= 2, "a status answer is B0 with a bitmap");
            // The first byte is the code and the rest is bitmap: 3 bytes give (3 - 1) * 8 = 16
            // polls, unless kPolls is lower.
            fuzz::require(s->disabled.size() == std::min((d.size() - 1) * 8, static_cast<size_t>(kPolls)),
                "eight polls per bitmap byte, up to the last row");
            grids.apply(*s);
        } else if (const auto* e = std::get_if<ErrorsAnswer>(&*answer)) {
            fuzz::require(last_cmd == 2 && d[0] == 0xB2 && d.size() >= 5, "counters answer B2, one at least");
            // Four bytes a counter after the code: 11 bytes give (11 - 1) / 4 = 2 counters, and
            // the two bytes left over are ignored.
            fuzz::require(e->counters.size() == std::min((d.size() - 1) / 4, static_cast<size_t>(kPolls)),
                "whole counters only, up to the last row");
            grids.apply(*e);
        } else if (const auto* empty = std::get_if<EmptyAnswer>(&*answer)) {
            // Counters need the code and four bytes, the other reads the code and one, hence the
            // limits 5 and 2. Reading d[0] relies on the check above that d is not empty.
            fuzz::require(empty->code == d[0] && d.size() < (last_cmd == 2 ? 5u : 2u),
                "an answer is empty only without what its code needs");
        } else {
            fuzz::require(last_cmd == 4 && d[0] == 0xB4 && d.size() >= 2, "the mode answers B4");
            fuzz::require(std::get<ModeAnswer>(*answer).enabled == (d[1] == 1), "only 1 is enabled");
        }
    }
    ServiceSession session;
    session.sent(read_status_request(), "10.0.0.5", "10.0.0.5", ServiceSession::Time{});
    fuzz::require(!session.take("10.0.0.6", d), "another sender is never heard");
}

void gateway_side(std::span<const std::uint8_t> d)
{
    // Kept between inputs, so a reply can depend on the datagrams and ticks before it.
    static GatewaySim gateway;
    const auto reply = gateway.receive(d);
    fuzz::require(!reply.log.empty(), "every datagram is logged");
    if (reply.answer.empty())
        return;
    // The awaited command follows from the request's first byte. Any answered code other than the
    // two named here counts as the mode read, so its answer must parse as one.
    const int last_cmd = d[0] == ReadStatus ? 0 : d[0] == ReadErrors ? 2 : 4;
    const auto answer = parse_answer(last_cmd, reply.answer);
    fuzz::require(answer && !std::holds_alternative<EmptyAnswer>(*answer), "the client takes every answer");
    gateway.tick();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> d(data, size);
    client_side(d);
    gateway_side(d);
    return 0;
}
