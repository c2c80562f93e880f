// The shared state and stand-in ports a window test starts from, in a temporary home.
#pragma once

#include "core/app/services.h"
#include "support/fake_ports.h"
#include "support/temp_home.h"

#include <tuple>

namespace trelmar::testing {

// Real... (QtProcessLauncher, say) take the places of their stand-ins.
template <class... Real> struct GuiPorts : FakePorts
{
    TempHome home;
    AppContext app;
    std::tuple<Real...> real_ports;
    Services services{std::apply([this](Real&... r) { return view(r...); }, real_ports), app};
};

} // namespace trelmar::testing
