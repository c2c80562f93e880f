// lang show | list | use
#include "cli/cli.h"

#include <charconv>
#include <ostream>

namespace trelmar::cli {

int cmd_lang(Env& env)
{
    const auto& a = env.args;
    if (a.size() == 2 && a[0] == "show") {
        int index = -1;
        const auto* first = a[1].data();
        const auto* last = first + a[1].size();
        const auto res = std::from_chars(first, last, index);
        if (res.ec != std::errc() || res.ptr != last || index < 0 || index >= LangTable::Capacity)
            return env.fail("lang show: N must be a whole number from 0 to 2499");
        env.out << env.app.text(index) << '\n';
        return env.save_settings() ? 0 : 1;
    }
    return env.fail("usage: trelmar-cli lang show N | list | use NAME");
}

} // namespace trelmar::cli
