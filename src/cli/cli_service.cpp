// service read-status | write-status | read-errors | read-mode | write-mode | slave | poll
//
// Requests go out from the local UDP port 10000, as from the Advanced Functions window; a read
// exits 1 when no answer from the device came in time.
#include "cli/cli.h"

#include "core/app/text_convert.h"
#include "core/service/service_client.h"
#include "core/service/service_protocol.h"

#include <ostream>
#include <variant>

namespace trelmar::cli {

namespace {

using namespace trelmar::service;

// An hour: longer than any gateway takes, and far from where a wait in milliseconds overflows.
constexpr long kMaxTimeout = 3600;

// "1,5-9": polls 1 to 1024; false for anything else.
bool parse_poll_list(const std::string& text, PollFlags& disabled)
{
    // start is where the current item begins. "1,5-9" is read in two rounds: "1" has no dash, so
    // last equals first and flag 0 is set; "5-9" then sets flags 4 to 8.
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = item.find('-');
        const auto first = parse_decimal(item.substr(0, dash));
        const auto last = dash == std::string::npos ? first : parse_decimal(item.substr(dash + 1));
        // With first at least 1, last at most kPolls and first not above last, each index below
        // lies from 0 to kPolls - 1. The caller must therefore pass kPolls flags. A refusal does
        // not undo earlier items: after "1,x" flag 0 is still set, so the flags are of use only
        // when the result is true.
        if (!first || !last || *first < 1 || *last > kPolls || *first > *last)
            return false;
        for (int p = *first; p <= *last; ++p)
            disabled[static_cast<size_t>(p - 1)] = true;
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// enable → list index 0, disable → 1, as the window's lists.
int action_of(const std::string& word)
{
    // -1 marks any other word, which cmd_service tests for before it builds a request.
    return word == "enable" ? 0 : word == "disable" ? 1 : -1;
}

} // namespace

int cmd_service(Env& env)
{
    if (env.args.empty())
        return env.fail_usage();
    const std::string command = env.args[0];
    std::string ip;
    long timeout_seconds = kAnswerWait.count();
    std::optional<std::string> disable_list;
    std::vector<std::string> words;
    const auto& a = env.args;
    for (size_t i = 1; i < a.size(); ++i) {
        // An option with no value after it fails this test and reaches the "--" branch below,
        // which gives the usage error.
        if (a[i] == "--ip" && i + 1 < a.size()) {
            ip = a[++i];
        } else if (a[i] == "--timeout" && i + 1 < a.size()) {
            // Text that is no number becomes -1 and is refused together with values out of range.
            // The index has moved on by then, so the message shows the value and not the option.
            timeout_seconds = decimal_or(a[++i], -1);
            if (timeout_seconds < 1 || timeout_seconds > kMaxTimeout)
                return env.fail("--timeout needs a whole number of seconds from 1 to " + std::to_string(kMaxTimeout)
                    + ": " + a[i] + "\n" + env.usage());
        } else if (a[i] == "--disable" && i + 1 < a.size() && command == "write-status") {
            // Accepted for write-status only; with any other command it is treated as an unknown
            // option.
            disable_list = a[++i];
        } else if (a[i].rfind("--", 0) == 0) {
            return env.fail_usage();
        } else {
            words.push_back(a[i]);
        }
    }
    // Every command here talks to a device, so there is no default for the address.
    if (ip.empty())
        return env.fail_usage();

    Request request;
    // Each branch also checks the number of plain words, so "read-status 5" ends in the usage
    // error instead of having the 5 ignored.
    if (command == "read-status" && words.empty()) {
        request = read_status_request();
    } else if (command == "write-status" && words.empty()) {
        // The request carries the full set of flags, not a change to the present one: a poll left
        // out of --disable goes out as not disabled, and with no --disable that is every poll.
        PollFlags disabled(kPolls);
        if (disable_list && !parse_poll_list(*disable_list, disabled))
            return env.fail("--disable needs poll numbers 1 to 1024 and ranges, such as 1,5-9: " + *disable_list);
        request = write_status_request(disabled);
    } else if (command == "read-errors" && words.empty()) {
        request = read_errors_request();
    } else if (command == "read-mode" && words.empty()) {
        request = read_mode_request();
    } else if (command == "write-mode" && words.size() == 1 && (words[0] == "on" || words[0] == "off")) {
        request = write_mode_request(words[0] == "on");
    } else if ((command == "slave" || command == "poll") && words.size() == 2 && action_of(words[1]) >= 0) {
        // The action is checked above, while the number stays text and is judged by the request
        // builder, which gives either a request or the number of an error text.
        const auto checked = command == "slave" ? slave_request(words[0], action_of(words[1]))
                                                : poll_request(words[0], action_of(words[1]));
        if (!checked.request)
            return env.fail_text(checked.error_text);
        request = *checked.request;
    } else {
        return env.fail_usage();
    }

    const auto result = exchange(env.services.udp, env.services.clock, ip, request,
        std::chrono::seconds(timeout_seconds));
    if (result.failure)
        return env.fail(render_message(env.app.lang, *result.failure));
    // No failure and no answer is a success with nothing to print.
    if (!result.answer)
        return 0;
    // The kind of answer decides the form of the output. Polls and counters are numbered from 1,
    // the same numbering --disable takes.
    if (const auto* status = std::get_if<StatusAnswer>(&*result.answer)) {
        for (size_t i = 0; i < status->disabled.size(); ++i)
            env.out << i + 1 << '\t' << (status->disabled[i] ? kDisable : kEnable) << '\n';
        // An incomplete status is still printed and still exits 0; the remark goes to env.err,
        // apart from the list.
        if (const auto partial = partial_status_message(*status))
            env.err << render_message(env.app.lang, *partial) << '\n';
    } else if (const auto* errors = std::get_if<ErrorsAnswer>(&*result.answer)) {
        for (size_t i = 0; i < errors->counters.size(); ++i)
            env.out << i + 1 << '\t' << errors->counters[i] << '\n';
    } else if (const auto* mode = std::get_if<ModeAnswer>(&*result.answer)) {
        env.out << env.app.text(mode->enabled ? 1238 : 1237) << '\n';
    }
    return 0;
}

} // namespace trelmar::cli
