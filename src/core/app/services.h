// What every window and every command is given: the shared state and the ports.
#pragma once

#include "core/app/app_context.h"
#include "core/ports/ports.h"

namespace trelmar {

struct Services : Ports
{
    AppContext& app;

    const std::string& text(int index) const { return app.text(index); }
};

} // namespace trelmar
