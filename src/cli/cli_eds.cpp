// eds write
#include "cli/cli.h"

#include "core/descriptors/eds_file.h"

#include <ostream>

namespace trelmar::cli {

// Writes the EDS file of the open project to the path given after "write", then prints that path.
// The word itself is removed first, so that after require_project only the file name may be left.
int cmd_eds(Env& env)
{
    if (env.args.empty() || env.args[0] != "write")
        return env.fail_usage();
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;
    // A name starting with "--" is refused, so a mistyped option does not become a file name.
    if (env.args.size() != 1 || env.args[0].empty() || env.args[0].starts_with("--"))
        return env.fail_usage();

    const std::filesystem::path file = env.args[0];
    const auto& ws = env.app.ws;
    const EdsRun run = Write_EDS_File(file, ws.PDO_File, ws.SDO_Server_File, env.services.wall_clock);
    if (run.refusal)
        return env.fail(eds_refusal_text(env.app.lang, run));
    if (!run.written)
        return env.fail(run.write_error);
    for (const auto& note : run.notes)
        env.err << "warning: " << render_message(env.app.lang, note) << '\n';
    env.out << std::filesystem::path(file).make_preferred().string() << '\n';
    return 0;
}

} // namespace trelmar::cli
