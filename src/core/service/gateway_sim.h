// A running gateway as the service functions see it, for trelmar-gatewaysim: 1024 polls that
// can be disabled, an error counter per poll, the transparent mode.
#pragma once

#include "core/service/poll_table.h"
#include "core/service/service_protocol.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace trelmar::service {

class GatewaySim
{
public:
    // Without a table every poll runs and none belongs to a slave; with one, poll j is its row j
    // (read rows, then write rows) and only those polls run.
    GatewaySim() = default;
    explicit GatewaySim(std::vector<PollRow> table);

    struct Reply
    {
        Bytes answer; // empty: nothing goes back
        std::string log;
        bool ignored = false; // no request the gateway takes: nothing was done
    };
    // What the gateway does with one datagram: B0, B2 and B4 are answered, B1, B3, B5 and B6
    // applied; anything else, or a request of the wrong length, is ignored. The log says which.
    Reply receive(std::span<const std::uint8_t> datagram);

    // One second of polling: each poll that runs and is enabled counts one more error.
    void tick();

    // Polls from 1.
    bool disabled(int poll) const { return m_disabled.at(static_cast<size_t>(poll - 1)); }
    std::uint32_t errors(int poll) const { return m_errors.at(static_cast<size_t>(poll - 1)); }
    bool transparent_mode() const { return m_transparent; }
    // How many polls run: the table's rows, or all of them.
    int polls_running() const;

private:
    Reply set_polls(const std::vector<int>& polls, int action, const std::string& what);

    bool m_has_table = false;
    std::vector<PollRow> m_table;
    PollFlags m_disabled = PollFlags(kPolls);
    std::vector<std::uint32_t> m_errors = std::vector<std::uint32_t>(kPolls);
    bool m_transparent = false;
};

// Poll numbers as ranges, "3, 5-9"; "none" for none.
std::string poll_list_text(const std::vector<int>& polls);
// "1 byte", "5 bytes".
std::string byte_count(std::size_t n);

} // namespace trelmar::service
