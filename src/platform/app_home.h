// Resolves Exe_Dir for both programs from the command line and the platform's folders.
#pragma once

#include "core/app/home_dir.h"

#include <optional>

namespace trelmar {

// home_override is --home DIR; an installed copy's LANGUAGE folder is seeded on first start.
HomeChoice resolve_app_home(const std::optional<std::filesystem::path>& home_override);

} // namespace trelmar
