#include "platform/icmp_pinger.h"

namespace trelmar {

// Placeholder until the echo socket lands.
Pinger::Reply IcmpPinger::echo(const std::string&, std::chrono::milliseconds)
{
    return Reply::SendFailed;
}

} // namespace trelmar
