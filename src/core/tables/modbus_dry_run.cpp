/*
 * Plans, runs and words a read-only trial of the Modbus polling tables. plan_polls checks the
 * tables and turns each used row into a PollRow, either ready to send or carrying its failure.
 * run_polls sorts the ready rows into one queue per slave and lets a small pool of threads work
 * through the queues, reporting a PollResult for each row. The text functions then need the
 * PollRow and its PollResult together, matched by table and row.
 */
#include "core/tables/modbus_dry_run.h"

#include "core/app/ipv4_address.h"
#include "core/app/text_convert.h"
#include "core/comm/pargen_document.h"
#include "core/comm/pargen_lists.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/tables/modbus_row_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace trelmar {

namespace {

bool is_serial(const TableKind& kind)
{
    return kind.name == "modbus";
}

// The address of a row that passed its check, as the socket layer must get it: some resolvers
// read a leading zero as octal.
std::string canonical_ip(std::string_view text)
{
    const auto parts = ipv4_parts(text);
    if (!parts)
        return std::string(text);
    std::string out;
    for (const auto part : *parts)
        out += (out.empty() ? "" : ".") + std::to_string(decimal_or(part, 0));
    return out;
}

// Read table: the Type list's own function; write table: coils read back as coils, holding
// registers as holding registers.
int read_function(int table, int item)
{
    if (table == 0)
        return item + 1;
    return item == 0 ? 1 : 3;
}

// Functions 1 and 2 return single bits, 3 and 4 return 16-bit registers; poll_values_text picks
// its format by this.
bool bit_function(int function)
{
    return function == 1 || function == 2;
}

// The known codes leave gaps at 7 and 9 while the texts are numbered without gaps, so the map
// closes them: code 8 takes offset 6 and code 11 offset 8. An unlisted code gives -1, which
// poll_detail shows as "?".
int exception_text(int code)
{
    static const std::map<int, int> offsets = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {8, 6}, {10, 7},
        {11, 8}};
    const auto it = offsets.find(code);
    return it == offsets.end() ? -1 : kTextModbusException1 + it->second;
}

// Drops trailing zeros: 1500 ms gives "1.5", 1050 ms "1.05" and 2000 ms "2". The trimming loop
// ends because it runs only for a remainder other than 0, which leaves a digit to stop at.
std::string seconds_text(std::chrono::milliseconds t)
{
    const auto ms = t.count();
    std::string s = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        char frac[8];
        std::snprintf(frac, sizeof frac, ".%03d", static_cast<int>(ms % 1000));
        std::string f = frac;
        while (f.back() == '0')
            f.pop_back();
        s += f;
    }
    return s;
}

} // namespace

// Ask this before planning: plan_polls takes every kind not named "modbus" for TCP.
bool polls_testable(const TableKind& kind)
{
    return kind.name == "modbus" || kind.name == "modbus-tcp";
}

// Runs the kind's whole check first, then visits the used rows. A failing row stays in the plan
// with its failure and label, so that it still gets a result, but its request fields keep their
// defaults.
PollPlan plan_polls(const TableKind& kind, const std::vector<RuleTable>& tables, const std::vector<int>& bounds)
{
    PollPlan plan;
    plan.serial = is_serial(kind);
    std::map<std::pair<int, int>, CheckFailure> failures;
    // Failures count rows from 1 and the plan from 0. emplace keeps the first failure if a row
    // should come up twice.
    for (const auto& f : all_failures(kind.check, tables, bounds))
        failures.emplace(std::pair{f.table, f.row - 1}, f);

    // read_function tells just two tables apart, read at 0 and write at 1, so further ones are
    // left out.
    for (size_t t = 0; t < tables.size() && t < 2; ++t) {
        const RuleTable& table = tables[t];
        ModbusRowRules cols;
        find_modbus_columns(table.desc(), cols);
        const int used = table.used_rows();
        for (int r = 0; r < used; ++r) {
            PollRow row;
            row.table = static_cast<int>(t);
            row.row = r;
            // The label starts from the cells as typed, since a failing row may hold text that is
            // no number.
            const std::string slave_id{trim(table.cell(r, cols.slave))};
            if (plan.serial)
                row.slave = slave_id;
            else
                row.slave = std::string(trim(table.cell(r, cols.ip))) + ":"
                    + std::string(trim(table.cell(r, cols.port))) + "/" + slave_id;
            // Has to come before the cells are converted: a Type outside the list has no item
            // index to make a function from, and a bad number would quietly turn into 0.
            if (const auto f = failures.find({row.table, r}); f != failures.end()) {
                row.failure = f->second;
                plan.rows.push_back(std::move(row));
                continue;
            }
            const auto& type_col = table.desc().columns[static_cast<size_t>(cols.type)];
            row.function = read_function(row.table, list_item_index(type_col, table.cell(r, cols.type)));
            row.probe = t == 1;
            row.unit = decimal_or(table.cell(r, cols.slave), 0);
            row.address = decimal_or(table.cell(r, cols.address), 0);
            row.count = decimal_or(table.cell(r, cols.npoint), 0);
            if (!plan.serial) {
                row.ip = canonical_ip(table.cell(r, cols.ip));
                row.port = decimal_or(table.cell(r, cols.port), 0);
                row.slave = row.ip + ":" + std::to_string(row.port) + "/" + std::to_string(row.unit);
            }
            plan.rows.push_back(std::move(row));
        }
    }
    return plan;
}

// Works in three steps: report the failing rows and queue the others, let the workers empty the
// queues, then join them. Rows not yet asked when cancel is set get no result, so there may be
// fewer results than plan rows.
void run_polls(const PollPlan& plan, ModbusMaster& master, const PollRunOptions& options,
    const std::atomic<bool>& cancel, const std::function<void(const PollResult&)>& on_result)
{
    // Workers report from several threads, and the lock lets one call of on_result through at a
    // time. A slow callback therefore holds up the other workers as they report.
    std::mutex report_lock;
    const auto report = [&](const PollResult& r) {
        const std::lock_guard<std::mutex> hold(report_lock);
        on_result(r);
    };

    // One queue per slave: the serial line is one slave to this computer, a TCP slave is its
    // address and port (the unit IDs behind one address share its connection).
    std::vector<std::vector<const PollRow*>> queues;
    // Holds indexes into queues rather than pointers, because queues may move its elements as it
    // grows.
    std::map<std::pair<std::string, int>, size_t> queue_of;
    for (const auto& row : plan.rows) {
        if (row.failure) {
            report(PollResult{row.table, row.row, PollOutcome::not_tested, 0, {}, {}});
            continue;
        }
        // Every serial row gets the same empty key, so the line ends up with one queue and thus
        // one thread, whatever options.parallel says.
        const auto key = plan.serial ? std::pair<std::string, int>{} : std::pair{row.ip, row.port};
        const auto [it, added] = queue_of.emplace(key, queues.size());
        if (added)
            queues.emplace_back();
        // Points into plan.rows, so the plan must stay unchanged until run_polls returns.
        queues[it->second].push_back(&row);
    }

    // One link serves the whole queue, and its rows are asked in plan order.
    const auto run_queue = [&](const std::vector<const PollRow*>& queue) {
        if (cancel)
            return;
        std::string error;
        bool timed_out = false;
        auto link = plan.serial
            ? master.open_serial(options.line, options.timeout, error)
            : master.open_tcp(queue.front()->ip, queue.front()->port, options.timeout, error, timed_out);
        for (const PollRow* row : queue) {
            if (cancel)
                return;
            // Starts as not_reached with the error from opening; once a link exists, the reply's
            // status and error replace both.
            PollResult r{row->table, row->row, PollOutcome::not_reached, 0, {}, error};
            // A failed open is not tried again for the rows that follow: each gets the same
            // outcome at once instead of waiting out another timeout. Only a TCP open can set
            // timed_out, so a serial port that does not open is reported as not_reached.
            if (!link) {
                if (timed_out)
                    r.outcome = PollOutcome::no_answer;
                report(r);
                continue;
            }
            ModbusReply reply = link->read(row->function, row->unit, row->address, row->count);
            r.error = std::move(reply.error);
            switch (reply.status) {
            case ModbusReply::Status::answered:
                r.outcome = PollOutcome::answered;
                r.values = std::move(reply.values);
                break;
            case ModbusReply::Status::exception:
                r.outcome = PollOutcome::exception;
                r.exception_code = reply.exception_code;
                break;
            case ModbusReply::Status::no_answer:
                r.outcome = PollOutcome::no_answer;
                break;
            case ModbusReply::Status::bad_answer:
                r.outcome = PollOutcome::bad_answer;
                break;
            }
            report(r);
        }
    };

    // Each increment hands out one queue index, so no queue is run by two workers and a free
    // worker takes the next one waiting.
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        for (size_t q = next++; q < queues.size(); q = next++)
            run_queue(queues[q]);
    };
    // No more threads than queues, and a parallel of 0 or less counts as 1. Three queues with
    // parallel 8 give 3 threads: two in the pool and the calling one.
    const size_t threads = std::min(queues.size(), static_cast<size_t>(std::max(1, options.parallel)));
    std::vector<std::thread> pool;
    for (size_t i = 1; i < threads; ++i)
        pool.emplace_back(worker);
    // The calling thread works too, so on_result may run on it. With no queues it returns at once.
    worker();
    // The workers use this function's locals by reference, so they must all have ended before it
    // returns.
    for (auto& t : pool)
        t.join();
}

// Parity 1 is odd, 2 even and any other value none; a data bits setting of 0 means 7 and any other
// 8. The stop bits come from the caller, not from the settings.
ModbusSerialLine serial_line_of(const ParGen& settings, std::string device, int stop_bits)
{
    ModbusSerialLine line;
    line.device = std::move(device);
    line.baud = static_cast<int>(baud_from_index(settings.Serial_BAUDRATE));
    line.parity = settings.Serial_PARITY == 1 ? 'O' : settings.Serial_PARITY == 2 ? 'E' : 'N';
    line.data_bits = settings.Serial_DATABITS == 0 ? 7 : 8;
    line.stop_bits = stop_bits;
    return line;
}

const char* poll_outcome_name(PollOutcome outcome)
{
    switch (outcome) {
    case PollOutcome::answered:
        return "answered";
    case PollOutcome::exception:
        return "exception";
    case PollOutcome::no_answer:
        return "no-answer";
    case PollOutcome::not_reached:
        return "not-reached";
    case PollOutcome::bad_answer:
        return "bad-answer";
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case PollOutcome::not_tested:
        break;
    }
    return "not-tested";
}

// Registers 10 and 255 give "10 (0x000A), 255 (0x00FF)"; with max_values 1 the second is replaced
// by the ellipsis and "+1". Bits 1, 0, 1 give "1 0 1", any value other than 0 counting as 1.
std::string poll_values_text(const PollRow& row, const PollResult& result, std::size_t max_values)
{
    std::string out;
    const bool bits = bit_function(row.function);
    const size_t shown = std::min(result.values.size(), max_values);
    for (size_t i = 0; i < shown; ++i) {
        const unsigned v = result.values[i];
        if (i)
            out += bits ? " " : ", ";
        if (bits) {
            out += v ? '1' : '0';
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "0x%04X", v);
            out += std::to_string(v) + " (" + hex + ")";
        }
    }
    if (shown < result.values.size())
        out += " \u2026 +" + std::to_string(result.values.size() - shown);
    return out;
}

// The no-answer text quotes the timeout given here, so pass the one the run used.
std::string poll_detail(const LangTable& lang, const PollRow& row, const PollResult& result,
    std::chrono::milliseconds timeout, std::size_t max_values)
{
    std::string text;
    switch (result.outcome) {
    case PollOutcome::answered:
        text = fill_in(lang[kTextPollAnswered], {poll_values_text(row, result, max_values)});
        break;
    case PollOutcome::exception: {
        char code[8];
        // The mask keeps the code to two hex digits, so code 2 shows as "02".
        std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(result.exception_code & 0xFF));
        const int name = exception_text(result.exception_code);
        text = fill_in(lang[kTextPollException], {code, name >= 0 ? lang[name] : "?"});
        break;
    }
    case PollOutcome::no_answer:
        text = fill_in(lang[kTextPollNoAnswer], {seconds_text(timeout)});
        break;
    case PollOutcome::not_reached:
        text = fill_in(lang[kTextPollNotReached], {result.error});
        break;
    case PollOutcome::bad_answer:
        text = fill_in(lang[kTextPollBadAnswer], {result.error});
        break;
    case PollOutcome::not_tested:
        // Returns at once so that the probe note below is not added to a row that was never asked.
        return fill_in(lang[kTextPollNotTested], {row.failure ? render_failure(lang, *row.failure) : ""});
    }
    // Write rows are read with function 1 or 3 and no other, as read_function chooses, so two
    // texts are enough.
    if (row.probe)
        text += " " + fill_in(lang[kTextPollProbe], {row.function == 1 ? "01" : "03"});
    return text;
}

// The order of parts is the order in the text. Without any results it still says that 0 were
// answered.
std::string poll_summary(const LangTable& lang, const std::vector<PollResult>& results)
{
    static constexpr std::pair<PollOutcome, int> parts[] = {{PollOutcome::answered, kTextPollsAnswered},
        {PollOutcome::exception, kTextPollsExceptions}, {PollOutcome::no_answer, kTextPollsNoAnswer},
        {PollOutcome::not_reached, kTextPollsNotReached}, {PollOutcome::bad_answer, kTextPollsBadAnswers},
        {PollOutcome::not_tested, kTextPollsNotTested}};
    std::string out;
    for (const auto& [outcome, text] : parts) {
        // The init capture copies outcome because a lambda cannot capture a structured binding
        // before C++20.
        const auto n = std::count_if(results.begin(), results.end(),
            [o = outcome](const PollResult& r) { return r.outcome == o; });
        if (n == 0 && outcome != PollOutcome::answered)
            continue;
        out += (out.empty() ? "" : ", ") + fill_in(lang[text], {std::to_string(n)});
    }
    return out;
}

} // namespace trelmar
