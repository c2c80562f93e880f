// The Modbus master tables' dry run: every used row asked of its slave from this computer,
// reading only, before the tables are sent to a gateway. The plan, the run over a ModbusMaster
// and the texts of its outcomes; both front ends only show them.
#pragma once

#include "core/ports/modbus_master.h"
#include "core/tables/check_failure.h"
#include "core/tables/table_kind.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;
struct ParGen;

enum class PollOutcome {
    answered,
    exception,
    no_answer,
    not_reached, // connection refused, port not open
    bad_answer,
    not_tested, // the row fails its check
};

struct PollRow
{
    int table = 0;
    int row = 0;       // from 0
    std::string slave; // as the command line shows it: "ID" or "IP:PORT/ID"
    std::string ip;    // dotted decimal, leading zeros gone; empty on the serial line
    int port = 0;
    int unit = 0;
    int function = 0; // 1 to 4
    int address = 0;
    int count = 0;
    bool probe = false;                  // a write row, read with the matching read function
    std::optional<CheckFailure> failure; // not tested
};

struct PollPlan
{
    bool serial = false;
    std::vector<PollRow> rows; // tables in order, each up to its first empty key
};

// True for the kinds a dry run knows: "modbus" (serial, RTU) and "modbus-tcp".
bool polls_testable(const TableKind& kind);

PollPlan plan_polls(const TableKind& kind, const std::vector<RuleTable>& tables, const std::vector<int>& bounds);

struct PollResult
{
    int table = 0;
    int row = 0;
    PollOutcome outcome = PollOutcome::not_tested;
    int exception_code = 0;
    std::vector<std::uint16_t> values;
    std::string error;
};

struct PollRunOptions
{
    std::chrono::milliseconds timeout{1000};
    ModbusSerialLine line; // the serial plan's line
    int parallel = 8;      // TCP slaves asked at once
};

// Runs plan: rows of one slave (one TCP address and port, or the whole serial line) one after
// another, up to options.parallel TCP slaves at once, cancel checked before every request.
// on_result gets each row as it ends, not-tested rows first, one call at a time from any thread.
// Returns when every row has ended or, after cancel, every request under way.
void run_polls(const PollPlan& plan, ModbusMaster& master, const PollRunOptions& options,
    const std::atomic<bool>& cancel, const std::function<void(const PollResult&)>& on_result);

// The serial line of the project's communication settings: its baud rate, parity and data bits.
ModbusSerialLine serial_line_of(const ParGen& settings, std::string device, int stop_bits);

// The command line's outcome word: answered, exception, no-answer, not-reached, bad-answer,
// not-tested.
const char* poll_outcome_name(PollOutcome outcome);

// The values as a user reads them: registers in decimal and hex, bits as 0/1; after max_values
// an ellipsis and how many more.
std::string poll_values_text(const PollRow& row, const PollResult& result, std::size_t max_values);

// What happened to the row, as its tooltip and the command line say it.
std::string poll_detail(const LangTable& lang, const PollRow& row, const PollResult& result,
    std::chrono::milliseconds timeout, std::size_t max_values = SIZE_MAX);

// "37 answered, 2 exceptions, 1 no answer": answered always, the other outcomes when they occur.
std::string poll_summary(const LangTable& lang, const std::vector<PollResult>& results);

} // namespace trelmar
