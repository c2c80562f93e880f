// gsd write
#include "cli/cli.h"

#include "core/descriptors/gsd_file.h"

#include <ostream>

namespace trelmar::cli {

// Writes a GSD file with the sizes read from the project's ParGen_File and prints its name. The
// word "write" is removed before require_project, after which exactly one argument must be left.
int cmd_gsd(Env& env)
{
    if (env.args.empty() || env.args[0] != "write")
        return env.fail_usage();
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;
    if (env.args.size() != 1 || env.args[0].empty())
        return env.fail_usage();

    std::string message;
    const auto sizes = read_gsd_sizes(env.app.ws.ParGen_File, env.app.lang, &message);
    if (!sizes)
        return env.fail(message);
    // Like any command-line tool, an existing file is replaced without asking.
    const std::string file = gsd_file_name(env.args[0]);
    std::string error;
    if (!Write_GSD_File(file, *sizes, &error))
        return env.fail(error);
    // Prints the name gsd_file_name returned, which is the one written, rather than the argument
    // as typed.
    env.out << file << '\n';
    return 0;
}

} // namespace trelmar::cli
