// The pinger as the windows use it: each echo waits on a worker thread while the window keeps
// handling its events, so it paints and can be cancelled during a reply wait.
#pragma once

#include "core/ports/pinger.h"

namespace trelmar {

class EventPumpingPinger : public Pinger
{
public:
    explicit EventPumpingPinger(Pinger& inner)
        : m_inner(inner)
    {
    }
    Reply echo(const std::string& address, std::chrono::milliseconds timeout) override;

private:
    Pinger& m_inner;
};

} // namespace trelmar
