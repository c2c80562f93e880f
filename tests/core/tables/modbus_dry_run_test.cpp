/*
 * Covers the dry run of the Modbus tables, which asks the configured slaves for data without
 * writing to them. A Tables fixture fills blank tables and turns them into a PollPlan, run_polls
 * carries the plan out against a FakeModbusMaster that answers from lambdas and records the
 * requests, and poll_detail, poll_values_text and poll_summary turn outcomes into text. Results
 * can arrive out of table order, so the run helper sorts them, which lets a test pair result i
 * with plan row i.
 */
#include "core/tables/modbus_dry_run.h"

#include "core/comm/pargen_document.h"
#include "core/lang/lang_table.h"
#include "core/tables/table_document.h"

#include "support/fake_ports.h"
#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace trelmar {
namespace {

using testing::Cells;
using testing::FakeModbusMaster;
using testing::set_row;
using testing::with;
using Reply = ModbusReply;
using Request = FakeModbusMaster::Request;

// A row that passes the check, so a test overrides just the cells it is about. The write and TCP
// rows are built on top of it, and a changed cell here reaches all four.
const Cells kRead = {{"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "1"},
    {"PollTime", "1000"}, {"MaxError", "3"}, {"Position", "0"}, {"Bit", "0"}, {"Swap", "N"}, {"Mnemonic", ""}};
const Cells kWrite = with(kRead, {{"OnChange", "N"}, {"Force_F16", "N"}});
const Cells kTcpRead = with(kRead, {{"IP_Address", "127.0.0.1"}, {"Port", "502"}, {"Swap_Word", "N"}});
const Cells kTcpWrite = with(kWrite, {{"IP_Address", "127.0.0.1"}, {"Port", "502"}, {"Swap_Word", "N"}});

// The lookup is dereferenced unchecked, so the name must be that of an existing table kind. Tables
// keeps the returned reference for its whole life.
const TableKind& kind(const char* name)
{
    return *find_table_kind(name);
}

struct Tables
{
    // Must stay declared before tables: members are initialised in declaration order, and the
    // initialiser of tables reads k.document.
    const TableKind& k;
    std::vector<RuleTable> tables = blank_tables(*k.document);
    explicit Tables(const char* name)
        : k(kind(name))
    {
    }
    // Table 0 holds the read rows and table 1 the write rows. Here r counts from 0, while the
    // error texts count rows from 1.
    void row(int t, int r, const Cells& base, const Cells& overrides = {})
    {
        set_row(tables[static_cast<size_t>(t)], r, with(base, overrides));
    }
    // Both bounds are 496, so no test in this group can tell which table goes by which bound.
    PollPlan plan() const { return plan_polls(k, tables, {496, 496}); }
};

// Values that tell the address and count apart: register i holds 100 + address + i.
Reply counting(int function, int, int address, int count)
{
    // Functions 1 and 2 return bits, the parity of each address: address 4 with count 4 gives 0 1
    // 0 1. The others return registers: address 10 with count 3 gives 110, 111, 112. The unit
    // plays no part in the values.
    Reply r{Reply::Status::answered, 0, {}, {}};
    for (int i = 0; i < count; ++i)
        r.values.push_back(
            function <= 2 ? static_cast<uint16_t>((address + i) % 2) : static_cast<uint16_t>(100 + address + i));
    return r;
}

std::vector<PollResult> run(const PollPlan& plan, FakeModbusMaster& master, PollRunOptions options = {},
    bool cancelled = false)
{
    // The callback appends without a lock and out is read as soon as run_polls returns. This
    // relies on callbacks not overlapping and on none coming after the return.
    std::vector<PollResult> out;
    const std::atomic<bool> cancel{cancelled};
    run_polls(plan, master, options, cancel, [&](const PollResult& r) { out.push_back(r); });
    // Slaves polled at the same time finish in no fixed order. Sorting by table and then row
    // restores the order of the plan, which the index-by-index comparisons need.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::pair{a.table, a.row} < std::pair{b.table, b.row};
    });
    return out;
}

// Sets what the summaries and the untested row's text need; the row and the values keep their
// defaults.
PollResult result(PollOutcome outcome, int table = 0)
{
    PollResult r;
    r.table = table;
    r.outcome = outcome;
    return r;
}

TEST(ModbusDryRun, EachTypeReadsWithItsFunctionAndWriteRowsAreOnlyRead)
{
    struct Case
    {
        int table;
        const char* type;
        int function;
        // True for rows of the write table. They are planned with the read function of their type,
        // 1 for coils and 3 for holding registers, instead of a write function.
        bool probe;
    };
    const std::vector<Case> cases = {
        {0, "Coil Status", 1, false},
        {0, "Input Status", 2, false},
        {0, "Holding Register", 3, false},
        {0, "Input Register", 4, false},
        {1, "Coil Status", 1, true},
        {1, "Holding Register", 3, true},
    };
    for (const char* name : {"modbus", "modbus-tcp"}) {
        Tables t(name);
        const bool serial = std::string(name) == "modbus";
        // The next free row of each table. The four read cases land in rows 0 to 3 of table 0 and
        // the two write cases in rows 0 and 1 of table 1; the plan lists table 0 first, so its
        // rows line up with the cases.
        int rows[2] = {0, 0};
        for (const auto& c : cases)
            t.row(c.table, rows[c.table]++, serial ? (c.table ? kWrite : kRead) : (c.table ? kTcpWrite : kTcpRead),
                {{"Type", c.type}, {"Slave_ID", "7"}, {"Address", "40001"}, {"NPoint", "9"}});
        const PollPlan plan = t.plan();
        EXPECT_EQ(plan.serial, serial);
        // Asserted rather than expected, because the loop below indexes plan.rows by case.
        ASSERT_EQ(plan.rows.size(), cases.size()) << name;
        for (size_t i = 0; i < cases.size(); ++i) {
            const auto& r = plan.rows[i];
            EXPECT_EQ(r.table, cases[i].table) << name << cases[i].type;
            EXPECT_EQ(r.function, cases[i].function) << name << cases[i].type;
            EXPECT_EQ(r.probe, cases[i].probe) << name << cases[i].type;
            EXPECT_EQ(r.unit, 7);
            EXPECT_EQ(r.address, 40001); // the protocol address as the table holds it
            EXPECT_EQ(r.count, 9);
            EXPECT_EQ(r.failure, std::nullopt);
        }
    }
}

TEST(ModbusDryRun, PlanNamesTheSlaveAndLeavesFailingRowsUntested)
{
    Tables t("modbus-tcp");
    // One good row and two bad ones: an IP part of 256, and 124 points in a write row, which takes
    // at most 123.
    t.row(0, 0, kTcpRead, {{"IP_Address", "010.000.1.07"}, {"Port", "1502"}, {"Slave_ID", "3"}});
    t.row(0, 1, kTcpRead, {{"IP_Address", "192.168.1.256"}});
    t.row(1, 0, kTcpWrite, {{"NPoint", "124"}});
    const PollPlan plan = t.plan();
    // Rows that fail the check stay in the plan with their failure attached, so the report can
    // still show them.
    ASSERT_EQ(plan.rows.size(), 3u);
    // Read as decimal: a resolver would take 010 for octal 8.
    EXPECT_EQ(plan.rows[0].ip, "10.0.1.7");
    EXPECT_EQ(plan.rows[0].port, 1502);
    EXPECT_EQ(plan.rows[0].slave, "10.0.1.7:1502/3");
    // A row whose address was refused still names its slave, with the port and unit it holds.
    EXPECT_EQ(plan.rows[1].slave, "192.168.1.256:502/1");
    ASSERT_TRUE(plan.rows[1].failure);
    EXPECT_EQ(plan.rows[1].failure->message, 1334);
    ASSERT_TRUE(plan.rows[2].failure);
    EXPECT_EQ(plan.rows[2].failure->message, 1350);

    const LangTable lang;
    // For an untested row the detail is the check's own message, with table name and row number.
    // Row index 0 of the write table reads as row 1.
    EXPECT_EQ(poll_detail(lang, plan.rows[2], result(PollOutcome::not_tested, 1), std::chrono::seconds(1)),
        "Not tested: Error row 1!! [Modbus Write] NPoint must be between 1 and 123");

    // The serial table names its slave by its ID alone.
    Tables s("modbus");
    s.row(0, 0, kRead, {{"Slave_ID", "12"}});
    EXPECT_EQ(s.plan().rows.at(0).slave, "12");
}

TEST(ModbusDryRun, OutcomesOfAPartlyAnsweringTable)
{
    Tables t("modbus-tcp");
    t.row(0, 0, kTcpRead, {{"IP_Address", "127.0.0.1"}, {"Address", "10"}, {"NPoint", "3"}});
    t.row(0, 1, kTcpRead, {{"IP_Address", "127.0.0.1"}, {"Address", "9999"}});
    t.row(0, 2, kTcpRead, {{"IP_Address", "127.0.0.2"}});
    t.row(0, 3, kTcpRead, {{"IP_Address", "127.0.0.3"}});
    t.row(0, 4, kTcpRead, {{"IP_Address", "127.0.0.4"}});
    t.row(0, 5, kTcpRead, {{"NPoint", "0"}});
    t.row(1, 0, kTcpWrite,
        {{"IP_Address", "127.0.0.1"}, {"Type", "Coil Status"}, {"Address", "4"}, {"NPoint", "4"}, {"Slave_ID", "9"}});
    FakeModbusMaster master;
    // The key must equal the slave's IP and port as the plan writes them. Address 9999 draws
    // exception 2, the other addresses get counted values.
    master.slaves["127.0.0.1:502"] = {FakeModbusMaster::Reach::open, [](int f, int u, int a, int n) {
                                          if (a == 9999)
                                              return Reply{Reply::Status::exception, 2, {}, {}};
                                          return counting(f, u, a, n);
                                      }};
    // This slave accepts the connection and then leaves the request unanswered, while the silent
    // one below gives nothing even on connecting. Both end as no_answer, but only this one has a
    // request recorded.
    master.slaves["127.0.0.2:502"] = {FakeModbusMaster::Reach::open, [](int, int, int, int) {
                                          return Reply{Reply::Status::no_answer, 0, {}, {}};
                                      }};
    master.slaves["127.0.0.3:502"] = {FakeModbusMaster::Reach::silent, {}};
    // 127.0.0.4 is not listed: refused.

    const PollPlan plan = t.plan();
    // The 1500 ms given here are handed to poll_detail again below, since that text prints the
    // time it is passed, as 1.5 s.
    const auto results = run(plan, master, {std::chrono::milliseconds(1500), {}, 8});
    std::vector<PollOutcome> outcomes;
    for (const auto& r : results)
        outcomes.push_back(r.outcome);
    using O = PollOutcome;
    // In sorted order: the six read rows, then the write row. The exception at address 9999 does
    // not keep the later row of the same slave from being asked.
    EXPECT_EQ(outcomes,
        (std::vector<O>{O::answered, O::exception, O::no_answer, O::no_answer, O::not_reached, O::not_tested,
            O::answered}));

    const LangTable lang;
    std::vector<std::string> details;
    for (size_t i = 0; i < results.size(); ++i)
        details.push_back(poll_detail(lang, plan.rows[i], results[i], std::chrono::milliseconds(1500)));
    EXPECT_EQ(details[0], "Answered: 110 (0x006E), 111 (0x006F), 112 (0x0070)");
    EXPECT_EQ(details[1], "Exception 02: illegal data address");
    EXPECT_EQ(details[2], "No answer within 1.5 s.");
    EXPECT_EQ(details[3], "No answer within 1.5 s.");
    EXPECT_EQ(details[4], "Not reached: Connection refused");
    // Four coils from address 4 give the parities 0 1 0 1. The added sentence tells the user that
    // the write row was only read.
    EXPECT_EQ(details[6], "Answered: 0 1 0 1 Read only: this write row was read with function 01 and not written.");
    EXPECT_EQ(poll_summary(lang, results), "2 answered, 1 exceptions, 2 no answer, 1 not reached, 1 not tested");

    // Only reads were sent, each to its own slave with the row's unit, address and count; the
    // rows of one slave one after another in table order.
    std::vector<Request> to_first;
    // Requests to different slaves may interleave, so only the order within one slave can be
    // compared.
    for (const auto& r : master.requests())
        if (r.slave == "127.0.0.1:502")
            to_first.push_back(r);
    // The fields are slave, function, unit, address and count. The last entry is the write row,
    // sent with function 1 and its own unit 9.
    EXPECT_EQ(to_first,
        (std::vector<Request>{{"127.0.0.1:502", 3, 1, 10, 3}, {"127.0.0.1:502", 3, 1, 9999, 1},
            {"127.0.0.1:502", 1, 9, 4, 4}}));
    EXPECT_EQ(master.requests().size(), 4u); // and one to the slave that never answers
}

TEST(ModbusDryRun, SerialRowsGoOverTheOneLineOfTheSettings)
{
    Tables t("modbus");
    t.row(0, 0, kRead, {{"Slave_ID", "1"}});
    t.row(0, 1, kRead, {{"Slave_ID", "2"}, {"Type", "Input Register"}});
    t.row(1, 0, kWrite, {{"Slave_ID", "3"}});
    FakeModbusMaster master;
    master.slaves["/dev/ttyUSB0"] = {FakeModbusMaster::Reach::open, counting};
    // The serial settings hold list positions rather than values: here baud position 3 means 9600,
    // parity position 2 means even and data bits position 0 means 7. Device and stop bits come in
    // as arguments.
    ParGen settings = pargen_defaults();
    settings.Serial_BAUDRATE = 3;
    settings.Serial_PARITY = 2;
    settings.Serial_DATABITS = 0;
    PollRunOptions options;
    options.line = serial_line_of(settings, "/dev/ttyUSB0", 2);
    const auto results = run(t.plan(), master, options);
    // Three slaves share one line, so the port is opened once and not once for each slave.
    ASSERT_EQ(master.lines_opened.size(), 1u);
    const auto& line = master.lines_opened[0];
    EXPECT_EQ(line.device, "/dev/ttyUSB0");
    EXPECT_EQ(line.baud, 9600);
    EXPECT_EQ(line.parity, 'E');
    EXPECT_EQ(line.data_bits, 7);
    EXPECT_EQ(line.stop_bits, 2);
    // With a single line the whole request order is fixed, read table first and write table after
    // it, so it can be compared without filtering.
    EXPECT_EQ(master.requests(),
        (std::vector<Request>{{"/dev/ttyUSB0", 3, 1, 0, 1}, {"/dev/ttyUSB0", 4, 2, 0, 1},
            {"/dev/ttyUSB0", 3, 3, 0, 1}}));
    EXPECT_EQ(poll_summary(LangTable{}, results), "3 answered");

    // A port that cannot be opened leaves every row not reached.
    FakeModbusMaster none;
    options.line.device = "/dev/ttyUSB9";
    const auto unreached = run(t.plan(), none, options);
    ASSERT_EQ(unreached.size(), 3u);
    for (const auto& r : unreached)
        EXPECT_EQ(r.outcome, PollOutcome::not_reached);

    // Parity and data bits from the lists' positions; a position outside gives no parity.
    settings.Serial_PARITY = 1;
    settings.Serial_DATABITS = 1;
    EXPECT_EQ(serial_line_of(settings, "x", 1).parity, 'O');
    EXPECT_EQ(serial_line_of(settings, "x", 1).data_bits, 8);
    settings.Serial_PARITY = 5;
    EXPECT_EQ(serial_line_of(settings, "x", 1).parity, 'N');
}

TEST(ModbusDryRun, CancelStopsBeforeTheNextRequest)
{
    Tables t("modbus");
    for (int r = 0; r < 5; ++r)
        t.row(0, r, kRead, {{"Slave_ID", std::to_string(r + 1)}});
    // Slave ID 0 fails the check, so this row is never asked. It is last in the table yet its
    // result comes first.
    t.row(0, 5, kRead, {{"Slave_ID", "0"}});
    FakeModbusMaster master;
    std::atomic<bool> cancel{false};
    master.slaves["d"] = {FakeModbusMaster::Reach::open, [&](int f, int u, int a, int n) {
                              // Raises the flag while the second slave is being asked. That answer
                              // is still reported, and slaves 3 to 5 produce neither a request nor
                              // a result.
                              if (u == 2)
                                  cancel = true;
                              return counting(f, u, a, n);
                          }};
    PollRunOptions options;
    options.line.device = "d";
    std::vector<PollResult> results;
    // Called directly instead of through run, which would sort away the arrival order and keeps
    // its own constant flag.
    run_polls(t.plan(), master, options, cancel, [&](const PollResult& r) { results.push_back(r); });
    // The untested row first, then the two asked before the cancel.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].outcome, PollOutcome::not_tested);
    EXPECT_EQ(master.requests().size(), 2u);
}

TEST(ModbusDryRun, AtMostEightSlavesAtOnce)
{
    constexpr int kSlaves = 20;
    Tables t("modbus-tcp");
    // A port for each row makes every row a slave of its own, so nothing but the limit holds the
    // run back from asking all twenty at once.
    for (int r = 0; r < kSlaves; ++r)
        t.row(0, r, kTcpRead, {{"Port", std::to_string(1000 + r)}});
    std::mutex m;
    std::condition_variable cv;
    int active = 0, most = 0, started = 0;
    // Each request waits until eight are under way (or every slave has been asked), so the run
    // must reach eight at once to end, and the count shows whether it ever went beyond.
    const auto answer = [&](int f, int u, int a, int n) {
        std::unique_lock<std::mutex> hold(m);
        ++started;
        most = std::max(most, ++active);
        cv.notify_all();
        // The eighth request finds active at 8 and passes, dropping it to 7; the next one to
        // arrive brings it back to 8 and passes in turn. The twentieth sets started to 20 and
        // releases those left. With a limit below eight the first requests would wait forever, so
        // the test would hang rather than fail.
        cv.wait(hold, [&] { return active >= 8 || started == kSlaves; });
        --active;
        return counting(f, u, a, n);
    };
    FakeModbusMaster master;
    for (int r = 0; r < kSlaves; ++r)
        master.slaves["127.0.0.1:" + std::to_string(1000 + r)] = {FakeModbusMaster::Reach::open, answer};
    // Run with default options, so the eight expected below is the default limit.
    const auto results = run(t.plan(), master);
    EXPECT_EQ(poll_summary(LangTable{}, results), "20 answered");
    EXPECT_EQ(most, 8);
}

TEST(ModbusDryRun, ValuesAndExceptionTexts)
{
    // The function alone decides how values are written: registers as decimal with hexadecimal,
    // bits as bare digits.
    PollRow registers;
    registers.function = 4;
    PollRow bits;
    bits.function = 2;
    PollResult r{0, 0, PollOutcome::answered, 0, {0, 65535, 4660}, {}};
    EXPECT_EQ(poll_values_text(registers, r, 10), "0 (0x0000), 65535 (0xFFFF), 4660 (0x1234)");
    // The last argument caps the values shown. With a cap of 2, three values print two and the
    // remainder as +1.
    EXPECT_EQ(poll_values_text(registers, r, 2), "0 (0x0000), 65535 (0xFFFF) \u2026 +1");
    r.values = {1, 0, 0, 1};
    EXPECT_EQ(poll_values_text(bits, r, 10), "1 0 0 1");

    const LangTable lang;
    // Codes are written as two hexadecimal digits, so 10 becomes 0A and 11 becomes 0B. Code 7 has
    // no text of its own and shows a question mark.
    const std::vector<std::pair<int, std::string>> exceptions = {{1, "Exception 01: illegal function"},
        {3, "Exception 03: illegal data value"}, {4, "Exception 04: slave device failure"},
        {6, "Exception 06: slave device busy"}, {8, "Exception 08: memory parity error"},
        {10, "Exception 0A: gateway path unavailable"}, {11, "Exception 0B: gateway target device failed to respond"},
        {7, "Exception 07: ?"}};
    for (const auto& [code, text] : exceptions)
        EXPECT_EQ(poll_detail(lang, registers, PollResult{0, 0, PollOutcome::exception, code, {}, {}},
                      std::chrono::seconds(1)),
            text);
    EXPECT_EQ(poll_detail(lang, registers, PollResult{0, 0, PollOutcome::bad_answer, 0, {}, "Invalid CRC"},
                  std::chrono::seconds(2)),
        "The answer was not understood: Invalid CRC");
    EXPECT_EQ(poll_detail(lang, registers, PollResult{0, 0, PollOutcome::no_answer, 0, {}, {}},
                  std::chrono::milliseconds(250)),
        "No answer within 0.25 s.");

    // A summary counts outcomes and leaves out those with none, except answered, which is printed
    // even at 0.
    std::vector<PollResult> many(37, result(PollOutcome::answered));
    many.insert(many.end(), 2, result(PollOutcome::exception));
    many.push_back(result(PollOutcome::no_answer));
    EXPECT_EQ(poll_summary(lang, many), "37 answered, 2 exceptions, 1 no answer");
    EXPECT_EQ(poll_summary(lang, {result(PollOutcome::bad_answer)}), "0 answered, 1 bad answers");
}

} // namespace
} // namespace trelmar
