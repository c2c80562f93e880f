// When the Advanced Functions window repeats a read by itself, and how many of the repeats were
// answered.
#pragma once

#include "core/service/service_session.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace trelmar::service {

inline constexpr std::chrono::seconds kDefaultRefresh{2};
inline constexpr int kShortestRefreshSeconds = 1;
inline constexpr int kLongestRefreshSeconds = 60;

// A repeat leaves every interval after the one before it, but never while a read's answer is
// still awaited or a request is still to leave: a silent device is given the whole wait and its
// notice, and a slow lookup does not pile repeats up behind it.
class RefreshSchedule
{
public:
    using Time = ServiceSession::Time;

    // Switched on at now: the first repeat is due at once, and the counts start again.
    void start(std::chrono::seconds interval, Time now);
    void stop() { m_on = false; }
    bool on() const { return m_on; }
    // From the last repeat on.
    void set_interval(std::chrono::seconds interval) { m_interval = interval; }
    std::chrono::seconds interval() const { return m_interval; }

    bool due(Time now, const ServiceSession& session) const;
    // How long from now until a repeat can next be due; none while off, or while requests are
    // still to leave (the next one's leaving is the moment to ask again).
    std::optional<std::chrono::milliseconds> left(Time now, const ServiceSession& session) const;

    // A repeat left at now, as the session's read number read.
    void sent(Time now, std::uint64_t read);
    // An answer with data came to the session's read number read: counted once, and only for a
    // repeat.
    void answered(std::uint64_t read);

    int sent_count() const { return m_sent; }
    int answered_count() const { return m_answered; }

private:
    bool m_on = false;
    std::chrono::seconds m_interval{kDefaultRefresh};
    Time m_last{};
    std::optional<std::uint64_t> m_unanswered; // the last repeat, until its answer comes
    int m_sent = 0;
    int m_answered = 0;
};

} // namespace trelmar::service
