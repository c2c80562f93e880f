// version check
#include "cli/cli.h"

namespace trelmar::cli {

int cmd_version(Env& env)
{
    return env.fail("version: not available in this build yet");
}

} // namespace trelmar::cli
