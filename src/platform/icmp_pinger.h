// Pinger over real ICMP echo requests.
#pragma once

#include "core/ports/pinger.h"

namespace trelmar {

class IcmpPinger : public Pinger
{
public:
    Reply echo(const std::string& address, std::chrono::milliseconds timeout) override;
};

} // namespace trelmar
