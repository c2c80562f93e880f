// The shared state and stand-in ports a window test starts from, in a temporary home.
#pragma once

#include "gui/common/services.h"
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
    FakePinger pinger;
    FakeHttp http;
    Services services{app, prompt, launcher, pinger, http};
};

} // namespace trelmar::testing
