// image build
#include "cli/cli.h"

namespace trelmar::cli {

int cmd_image(Env& env)
{
    return env.fail("image: not available in this build yet");
}

int cmd_job(Env& env)
{
    return env.fail("job: not available in this build yet");
}

int cmd_ping(Env& env)
{
    return env.fail("ping: not available in this build yet");
}

int cmd_update(Env& env)
{
    return env.fail("update: not available in this build yet");
}

} // namespace trelmar::cli
