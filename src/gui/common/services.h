// What every window is given: the shared state and the ports to the outside world.
#pragma once

#include "core/app/app_context.h"
#include "core/ports/http_client.h"
#include "core/ports/pinger.h"
#include "core/ports/process_launcher.h"
#include "core/ports/prompt.h"

namespace trelmar {

struct Services
{
    AppContext& app;
    Prompt& prompt;
    ProcessLauncher& launcher;
    Pinger& pinger;
    HttpClient& http;

    const std::string& text(int index) const { return app.text(index); }
};

} // namespace trelmar
