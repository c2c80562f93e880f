// version check
#include "cli/cli.h"

#include "core/webcheck/version_check.h"

#include <ostream>

namespace trelmar::cli {

int cmd_version(Env& env)
{
    const auto& a = env.args;
    const bool plain = a.size() == 1;
    const bool with_url = a.size() == 3 && a[1] == "--url" && !a[2].empty();
    if (a.empty() || a[0] != "check" || !(plain || with_url))
        return env.fail_usage();

    // Waiting is fine here; the check's own time-out bounds it.
    const bool newer = Check_Version(env.services.http, with_url ? a[2] : version_endpoint());
    env.out << env.app.text(newer ? 314 : 315) << '\n';
    // The text offers details; here the address stands in for the link.
    if (newer)
        env.out << download_page_url() << '\n';
    return 0;
}

} // namespace trelmar::cli
