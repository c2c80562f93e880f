// Datagrams that reach the search or the simulated device: an answer is taken only whole, as
// its lengths say, and what is taken goes out again as the same bytes; a device answers only a
// bare request, with an answer the search takes.
#include "core/discovery/discovery_search.h"
#include "core/discovery/identity_responder.h"
#include "fuzz_file.h"

namespace {

using namespace trelmar;
using namespace trelmar::discovery;

// The context the corpus's answers carry.
constexpr SenderContext kContext{1, 2, 3, 4, 5, 6, 7, 8};

void search_side(std::span<const std::uint8_t> d)
{
    const auto answer = parse_list_identity_answer(d, kContext);
    fuzz::require(answer.identity.has_value() == (answer.refusal == Refusal::None), "an identity or a reason");
    if (answer.identity) {
        fuzz::require(d.size() >= kHeaderSize + 6 + 34, "whole fields only");
        fuzz::require(static_cast<std::size_t>(d[2] | d[3] << 8) == d.size() - kHeaderSize, "the length adds up");
        // A name of printable Latin-1 comes back byte for byte; others lose their controls.
        const auto again = parse_list_identity_answer(list_identity_answer(*answer.identity, kContext), kContext);
        fuzz::require(again.identity && again.identity->product_name == answer.identity->product_name
                && again.identity->serial == answer.identity->serial,
            "what is read is written again");
    }
    DiscoverySession session(kContext);
    const UdpEndpoint::Datagram datagram{"10.0.0.5", {d.begin(), d.end()}, kPort};
    const bool taken = session.take(datagram).has_value();
    fuzz::require(taken == answer.identity.has_value(), "the session takes what the codec takes");
    fuzz::require(!session.take(datagram), "a device is listed once");
}

void device_side(std::span<const std::uint8_t> d)
{
    const auto identity = simulated_identity(kSimulatedSerial, simulated_product_name());
    const auto reply = answer_list_identity(identity, d);
    fuzz::require(!reply.log.empty(), "every datagram is logged");
    if (reply.answer.empty())
        return;
    SenderContext context{};
    std::copy(d.begin() + 12, d.begin() + 20, context.begin());
    const auto answer = parse_list_identity_answer(reply.answer, context);
    fuzz::require(answer.identity && *answer.identity == identity, "the search takes every answer");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> d(data, size);
    search_side(d);
    device_side(d);
    return 0;
}
