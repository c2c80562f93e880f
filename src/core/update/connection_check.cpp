/*
 * Parses and joins IPv4 addresses, and decides by repeated echoes whether a device is reachable.
 * ConnectionCheck::run counts the answers over the whole check, while its verdict rests on the
 * last reply; verdict_text maps that verdict to a language text number.
 */
#include "core/update/connection_check.h"

#include "core/app/text_convert.h"

namespace trelmar {

bool Valid_IP(const std::string& ip, std::array<std::string, 4>& octets)
{
    std::array<std::string, 4> parts;
    std::string_view rest = trim(ip);
    for (int i = 0; i < 3; ++i) {
        const auto dot = rest.find('.');
        if (dot == std::string_view::npos)
            return false;
        parts[i] = trim(rest.substr(0, dot));
        rest = trim(rest.substr(dot + 1));
    }
    // Whatever follows the third dot lands here, so "1.2.3.4.5" leaves "4.5", which is no whole
    // number and fails below.
    parts[3] = rest;
    for (const auto& part : parts) {
        // 1000 lies outside 0..255, so an empty or non-numeric part is refused by the same test.
        const int value = decimal_or(part, 1000);
        if (value < 0 || value > 255)
            return false;
    }
    octets = parts;
    return true;
}

std::string join_ip(const std::array<std::string, 4>& octets)
{
    return octets[0] + "." + octets[1] + "." + octets[2] + "." + octets[3];
}

ConnectionCheck::ConnectionCheck(Pinger& pinger, const Clock& clock, CheckTiming timing)
    : m_pinger(pinger)
    , m_clock(clock)
    , m_timing(timing)
{
}

ConnectionCheck::Verdict ConnectionCheck::run(const std::string& address, const Pause& pause)
{
    m_sent = 0;
    const auto start = m_clock.now();
    int answered = 0;
    Pinger::Reply last = Pinger::Reply::NoAnswer;
    do {
        last = m_pinger.echo(address, m_timing.reply_wait);
        ++m_sent;
        if (last == Pinger::Reply::Unresolvable || last == Pinger::Reply::SendFailed)
            return Verdict::Error;
        // Runs before the answer is counted, so a cancel wins even over the echo that would have
        // completed the check.
        if (pause && !pause(m_timing.pause))
            return Verdict::Cancelled;
        if (last == Pinger::Reply::Answered)
            ++answered;
    } while (answered < m_timing.answers_needed && m_clock.now() - start <= m_timing.limit);
    // A device that answered once and then fell silent is not one to update.
    return last == Pinger::Reply::Answered ? Verdict::Found : Verdict::NotFound;
}

int verdict_text(ConnectionCheck::Verdict verdict)
{
    switch (verdict) {
    case ConnectionCheck::Verdict::Found:
        return 1712;
    case ConnectionCheck::Verdict::NotFound:
        return 1713;
    case ConnectionCheck::Verdict::Error:
        return 1714;
    case ConnectionCheck::Verdict::Cancelled:
        break;
    }
    // Not a text number: callers must test for it before a lookup.
    return -1;
}

} // namespace trelmar
