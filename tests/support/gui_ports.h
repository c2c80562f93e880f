// The shared state and stand-in ports a window test starts from, in a temporary home.
#pragma once

#include "core/app/services.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/temp_home.h"

namespace trelmar::testing {

template <class Launcher>
struct GuiPorts
{
    TempHome home;
    AppContext app;
    FakePrompt prompt;
    Launcher launcher;
    FakeClock clock;
    FakeWallClock wall_clock;
    FakePinger pinger{&clock};
    FakeHttp http;
    FakeNormalizer normalizer;
    FakeUdpEndpoint udp{&clock};
    FakeModbusMaster modbus;
    FakeNetworkInterfaces interfaces;
    Services services{{prompt, launcher, pinger, http, clock, wall_clock, normalizer, udp, modbus, interfaces}, app};
};

} // namespace trelmar::testing
