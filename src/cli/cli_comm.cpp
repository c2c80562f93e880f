// comm show | set
#include "cli/cli.h"

namespace trelmar::cli {

int cmd_comm(Env& env)
{
    return env.fail("comm: not available in this build yet");
}

} // namespace trelmar::cli
