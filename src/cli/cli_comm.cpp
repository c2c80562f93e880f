// comm show | set
#include "cli/cli.h"

#include "core/app/utf8_text.h"
#include "core/comm/pargen_document.h"

#include <ostream>

namespace trelmar::cli {

// The subcommand must come first. Once it and any --project are removed, the arguments left are
// the KEY=VALUE pairs of set; show accepts none.
int cmd_comm(Env& env)
{
    const std::string sub = env.args.empty() ? "" : env.args[0];
    if (sub != "show" && sub != "set")
        return env.fail_usage();
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;

    const auto& file = env.app.ws.ParGen_File;
    if (sub == "show") {
        const auto loaded = load_pargen_for_editing(file, env.app.lang, env.services.prompt);
        if (!loaded)
            return 1;
        if (!env.args.empty())
            return env.fail_usage();
        for (const auto& [key, value] : pargen_values(*loaded))
            env.out << key << '=' << escape_for_listing(value) << '\n';
        return 0;
    }

    // The document is loaded inside the lock, so the changes start from its current content and do
    // not overwrite an edit that finished just before.
    return env.edit_document(file, [&] {
        auto loaded = load_pargen_for_editing(file, env.app.lang, env.services.prompt);
        if (!loaded)
            return 1;
        if (env.args.empty())
            return env.fail_usage();
        ParGen& p = *loaded;
        // Pairs change only the copy in memory, so one bad pair means none is saved.
        for (const auto& arg : env.args) {
            // Only the first = splits: A=b=c sets A to b=c.
            const auto eq = arg.find('=');
            if (eq == std::string::npos)
                return env.fail("expected KEY=VALUE, not \"" + arg + "\"");
            if (const auto error = set_pargen_value(p, arg.substr(0, eq), arg.substr(eq + 1)); !error.empty())
                return env.fail(error);
        }
        // Checked once after the last pair, so the order of the pairs cannot cause a refusal here.
        if (const int text = Controllo_Dati(p))
            return env.fail_text(text);
        std::string error;
        if (!save_pargen(file, p, &error))
            return env.fail(error);
        return 0;
    });
}

} // namespace trelmar::cli
