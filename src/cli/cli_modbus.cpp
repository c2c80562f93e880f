// modbus test: the Modbus master tables asked of their slaves from this computer, reading only.
//
// One row a line (SECTION, ROW, SLAVE, OUTCOME, DETAIL, tab-separated) or one JSON document;
// exit 0 when every tested row answered, 1 when one did not, 2 for a usage error.
#include "cli/cli.h"

#include "core/app/text_convert.h"
#include "core/app/utf8_text.h"
#include "core/comm/pargen_document.h"
#include "core/comm/pargen_reader.h"
#include "core/lang/lang_table.h"
#include "core/tables/modbus_dry_run.h"
#include "core/tables/table_project.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>

namespace trelmar::cli {

namespace {

// The command's line from the table, and what its KIND and --timeout take.
std::string usage_of_test(const Env& env)
{
    return env.usage()
        + "\nKIND: modbus (RTU over the serial port --device names) or modbus-tcp (each row's slave IP address and "
          "port).\n--timeout SECONDS: the wait for each answer, 0.1 to 60 (default 1).";
}

struct ModbusArgs
{
    std::string kind;
    std::optional<std::string> section, device;
    int stop_bits = 0; // 0: not given
    // The usage text names this default as 1 second, so the two change together.
    std::chrono::milliseconds timeout{1000};
    bool json = false;
};

// "1", "0.5", "2.25": milliseconds, or -1.
long long milliseconds_of(std::string_view text)
{
    // Without a point, dot is npos and substr takes the whole text as the seconds.
    const auto dot = text.find('.');
    const long long whole = decimal_or(text.substr(0, dot), -1);
    if (whole < 0)
        return -1;
    long long ms = whole * 1000;
    if (dot != std::string_view::npos) {
        const auto frac = text.substr(dot + 1);
        // At most three digits, since a fourth would be finer than a millisecond.
        if (frac.empty() || frac.size() > 3 || decimal_or(frac, -1) < 0)
            return -1;
        // The digits are padded on the right to three places, counted from the text so that
        // leading zeros keep their weight. "2.25" gives 25, then 250, so 2250 ms in all; "0.05"
        // gives 5, then 50.
        long long f = decimal_or(frac, 0);
        for (size_t i = frac.size(); i < 3; ++i)
            f *= 10;
        ms += f;
    }
    return ms;
}

// The arguments after "modbus test"; --project stays for require_project. An empty text, or
// why the line is not one.
std::string parse(Env& env, ModbusArgs& out)
{
    // A reference to env.args, which is replaced only at the very end; a line that is refused
    // leaves the arguments as they were.
    auto& a = env.args;
    if (a.size() < 2 || a[0] != "test")
        return usage_of_test(env);
    std::vector<std::string> rest;
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string& o = a[i];
        // The options that take a value. The branches below read a[++i] without a check of their
        // own, so a new option with a value must be added here too.
        const bool valued = o == "--section" || o == "--device" || o == "--timeout" || o == "--project"
            || o == "--stop-bits";
        if (valued && i + 1 >= a.size())
            return o + " needs a value";
        if (o == "--section")
            out.section = a[++i];
        else if (o == "--device")
            out.device = a[++i];
        else if (o == "--project") {
            // Passed on with its value, unread, for require_project to find.
            rest.push_back(o);
            rest.push_back(a[++i]);
        } else if (o == "--stop-bits") {
            // A typed 0 is refused along with everything else but 1 and 2, so 0 in stop_bits can
            // go on meaning "not given".
            out.stop_bits = decimal_or(a[++i], -1);
            if (out.stop_bits != 1 && out.stop_bits != 2)
                return "--stop-bits takes 1 or 2";
        } else if (o == "--timeout") {
            // The -1 for unreadable text falls below 100 and gets the same message as a wait that
            // is too short.
            const long long ms = milliseconds_of(a[++i]);
            if (ms < 100 || ms > 60000)
                return "--timeout needs seconds from 0.1 to 60, such as 1 or 0.5";
            out.timeout = std::chrono::milliseconds(ms);
        } else if (o == "--json")
            out.json = true;
        else if (o.rfind("--", 0) == 0)
            return "unknown option: " + o;
        else if (out.kind.empty())
            out.kind = o;
        else
            return usage_of_test(env);
    }
    if (out.kind.empty())
        return usage_of_test(env);
    // Done after the loop, because o refers to the strings this assignment replaces.
    a = rest;
    return {};
}

int usage_error(Env& env, const std::string& why)
{
    // The reason may already be the whole usage text, so nothing is added to it.
    env.err << why << '\n';
    return 2;
}

} // namespace

int cmd_modbus(Env& env)
{
    ModbusArgs a;
    if (const std::string why = parse(env, a); !why.empty())
        return usage_error(env, why);
    // A kind that exists but cannot be polled is refused with the same message as an unknown one.
    const TableKind* kind = find_table_kind(a.kind);
    if (!kind || !polls_testable(*kind))
        return usage_error(env, "modbus test takes the kind modbus or modbus-tcp, not " + a.kind);
    const bool serial = kind->name == "modbus";
    if (serial && !a.device)
        return usage_error(env, "modbus test modbus needs --device PATH: the serial port of the slaves' line");
    // stop_bits serves as a truth value here: 1 and 2 mean it was given, 0 that it was not.
    if (!serial && (a.device || a.stop_bits))
        return usage_error(env, "--device and --stop-bits are for the serial table (modbus) only");
    // -1 means all sections; otherwise the index of the one table to keep.
    int only_table = -1;
    if (a.section) {
        only_table = kind->document->table_of(*a.section);
        if (only_table < 0)
            return usage_error(env,
                kind->name + " has no section " + *a.section + " (its sections: Modbus_Read Modbus_Write)");
    }
    // Comes after the checks of the command line, so a usage error gives 2 whether or not a
    // project can be opened.
    if (!env.require_project())
        return 1;

    // The messages below are made with this table instead of env.app.lang, so the output does not
    // change with the language the user has chosen.
    const LangTable english;
    PollRunOptions options;
    options.timeout = a.timeout;
    if (serial) {
        // Only the serial kind needs these settings; for modbus-tcp the file is not opened and
        // cannot stop the test.
        const ParGenReader settings_file(env.app.ws.ParGen_File);
        if (!settings_file.usable())
            return env.fail("The communication settings cannot be read (" + settings_file.error()
                + "), so the serial line's baud rate, parity and data bits are not known. Nothing was sent.");
        options.line = serial_line_of(load_pargen(settings_file), *a.device, a.stop_bits ? a.stop_bits : 1);
        // Goes to env.err, as do the other remarks, so that env.out holds nothing but rows or
        // JSON.
        env.err << "Serial line " << options.line.device << ": " << options.line.baud << " baud, parity "
                << options.line.parity << ", " << options.line.data_bits << " data bits, " << options.line.stop_bits
                << " stop bit" << (options.line.stop_bits == 1 ? " (--stop-bits 2 for slaves that want two)" : "s")
                << '\n';
    }
    env.err << "Read only: a write row is read with the matching read function (01 coils, 03 holding registers), "
               "never written.\n";

    const ProjectBounds bounds = project_bounds(env.app.ws, *kind->document);
    // Reported but not fatal: the plan is made with whatever bounds came back.
    if (bounds.issue)
        env.err << render_message(english, *bounds.issue) << '\n';
    const TableLoad doc = load_table_document(table_document_file(env.app.ws, *kind), *kind->document);
    // Issues are printed before the error test, so the user sees the reason before the exit with
    // 1. Issues without an error let the run go on.
    for (const auto& text : load_issue_texts(english, doc))
        env.err << text << '\n';
    if (!doc.error.empty())
        return 1;

    PollPlan plan = plan_polls(*kind, doc.tables, bounds.bounds);
    // Rows are dropped after planning, so the remaining ones keep the row numbers they have in the
    // document.
    if (only_table >= 0)
        std::erase_if(plan.rows, [&](const PollRow& r) { return r.table != only_table; });

    std::vector<PollResult> results;
    // Nothing sets this flag; run_polls takes one, and the command lets the run go to its end.
    const std::atomic<bool> cancel{false};
    run_polls(plan, env.services.modbus, options, cancel, [&](const PollResult& r) { results.push_back(r); });
    // Puts the results in document order whatever order they arrived in: table first, then row, so
    // table 0 row 3 comes before table 1 row 0.
    std::sort(results.begin(), results.end(), [](const PollResult& x, const PollResult& y) {
        return std::pair{x.table, x.row} < std::pair{y.table, y.row};
    });

    // Finds the planned row a result belongs to. The result is dereferenced without a test for the
    // end, so each one must carry the table and row of a row still in the plan.
    const auto row_of = [&](const PollResult& r) -> const PollRow& {
        return *std::find_if(plan.rows.begin(), plan.rows.end(),
            [&](const PollRow& p) { return p.table == r.table && p.row == r.row; });
    };
    const std::string summary = poll_summary(english, results);
    if (a.json) {
        auto rows = nlohmann::json::array();
        for (const auto& r : results) {
            const PollRow& p = row_of(r);
            // Rows count from 0 inside and from 1 in the output, in JSON and text alike.
            nlohmann::json row = {{"section", kind->document->tables[static_cast<size_t>(r.table)].section},
                {"row", r.row + 1}, {"slave", p.slave}, {"outcome", poll_outcome_name(r.outcome)},
                {"detail", poll_detail(english, p, r, options.timeout)}};
            // A row that was not tested has no function, address or count, so a reader of the JSON
            // must treat these keys as optional. The same goes for values and exception, which
            // appear only with their own outcome.
            if (r.outcome != PollOutcome::not_tested) {
                row["function"] = p.function;
                row["address"] = p.address;
                row["count"] = p.count;
            }
            if (r.outcome == PollOutcome::answered)
                row["values"] = r.values;
            if (r.outcome == PollOutcome::exception)
                row["exception"] = r.exception_code;
            rows.push_back(std::move(row));
        }
        const nlohmann::json out = {{"kind", kind->name}, {"summary", summary}, {"rows", std::move(rows)}};
        // Cell texts come from a document and may be any bytes: replaced, never refused.
        env.out << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else {
        for (const auto& r : results) {
            const PollRow& p = row_of(r);
            env.out << kind->document->tables[static_cast<size_t>(r.table)].section << '\t' << r.row + 1 << '\t'
                    << escape_for_listing(p.slave) << '\t' << poll_outcome_name(r.outcome) << '\t'
                    << escape_for_listing(poll_detail(english, p, r, options.timeout)) << '\n';
        }
    }
    // Printed in both forms; with --json the same text is also inside the document.
    env.err << summary << '\n';
    // A row that was not tested does not count against the run: three answered and one not tested
    // give 0, while one exception gives 1. With no results at all the status is 0 as well.
    const bool all_answered = std::all_of(results.begin(), results.end(),
        [](const PollResult& r) { return r.outcome == PollOutcome::answered || r.outcome == PollOutcome::not_tested; });
    return all_answered ? 0 : 1;
}

} // namespace trelmar::cli
