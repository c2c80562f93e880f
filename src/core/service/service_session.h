// Which answer the window or command waits for (Last_CMD), from whom and until when, and the
// requests that have yet to leave.
#pragma once

#include "core/service/service_protocol.h"
#include "core/lang/text_message.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

namespace trelmar::service {

class ServiceSession
{
public:
    // A reading of the Clock port.
    using Time = std::chrono::milliseconds;

    explicit ServiceSession(std::chrono::milliseconds answer_wait = kAnswerWait)
        : m_answer_wait(answer_wait)
    {
    }

    // Each opening: nothing awaited, nothing queued.
    void open();
    // Closing: the queue and the wait go, and a lookup under way is forgotten.
    void close();

    // Requests leave in the order they were asked for, each once the host typed for it has been
    // looked up, one lookup at a time.
    struct Pending
    {
        Request request;
        std::string host;    // as typed when the request was asked for
        bool repeat = false; // asked for by the refresh schedule, not by a click
    };
    struct Lookup
    {
        std::string host;
        std::uint64_t ticket = 0;
    };
    void enqueue(Request request, std::string host, bool repeat = false);
    // The host to look up for the oldest request; none while a lookup is under way or none waits.
    std::optional<Lookup> next_lookup();
    // The request the lookup was for, out of the queue; none when the session was closed, opened
    // or its queue dropped since the lookup began.
    std::optional<Pending> looked_up(std::uint64_t ticket);
    // After a failure: the requests queued behind it would only fail the same way.
    void drop_queue();
    // Nothing queued and no lookup under way.
    bool idle() const { return m_queue.empty() && !m_looking_up; }

    // request, typed as host, has left for address (dotted IPv4) at now: answers must come from
    // there, and Last_CMD follows the request (B1 and B3 leave it as it was). A read starts the
    // wait for its answer. A request after which that answer can no longer be taken ends the
    // wait: B5 and B6, which change Last_CMD, and any request to another address.
    void sent(const Request& request, const std::string& address, const std::string& host, Time now);

    int Last_CMD() const { return m_last_cmd; }
    // Where the last request went; empty before the first.
    const std::string& destination() const { return m_destination; }
    // Counts the reads sent, so that an answer can be told from one to an earlier read.
    std::uint64_t reads_sent() const { return m_reads; }

    // The answer a datagram from sender is; none from another sender or of another kind. An
    // answer leaves Last_CMD as it is, so a repeated one is taken again; it ends the wait.
    std::optional<Answer> take(const std::string& sender, std::span<const std::uint8_t> datagram);

    // A read's answer is awaited at now: sent, not answered, and its wait not run out.
    bool awaiting(Time now) const;
    // How long from now until the wait runs out (zero once it has); none without a wait.
    std::optional<std::chrono::milliseconds> wait_left(Time now) const;
    // Once, when the wait has run out by now without an answer: what to say about it. The wait
    // is over then; a late answer is still taken.
    std::optional<TextMessage> wait_ran_out(Time now);
    // What to say about an answer of the awaited kind without data, naming the device as
    // wait_ran_out does.
    TextMessage empty_answer() const;

private:
    struct Wait
    {
        Time until{};
        std::string host;
        std::string address;
    };

    std::chrono::milliseconds m_answer_wait;
    int m_last_cmd = kNoCommand;
    std::string m_destination;
    std::string m_host; // as typed for the last request
    std::uint64_t m_reads = 0;
    std::optional<Wait> m_wait;
    std::deque<Pending> m_queue;
    bool m_looking_up = false;
    std::uint64_t m_ticket = 0;
};

} // namespace trelmar::service
