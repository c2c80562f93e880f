/*
 * Tests the command that polls every row of a project's Modbus tables and reports one outcome per
 * row, against a real slave process on TCP or on a pair of pseudo-terminals. The helper functions
 * build table rows as XML, Project stores them in a fresh project, and the ModbusCli fixture
 * starts the TCP slave and keeps it alive for the test. The expected values follow from the
 * slave's pattern: a holding register answers 1000 plus its address, an input register 2000 plus
 * its address, a coil is 1 at odd addresses and an input status at even ones. Usage errors are
 * tested without the fixture.
 */
#include "support/cli_run.h"
#include "support/modbus_slave_process.h"
#include "support/private_network.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::TempHome;

// Splitting the output lets a failed comparison point at the row that differs. The newline at the
// end of the text adds no empty last element, and an empty text gives an empty list.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The fields are text because they go into the XML attributes unchanged, which also lets a test
// write values that the table check refuses. The tests fill them by position, so their order
// matters.
struct ReadRow
{
    std::string ip, port, slave, type, address, npoint;
};

// The values are inserted without XML escaping, so they must not contain quotes, ampersands or
// angle brackets.
std::string tcp_read_row(const ReadRow& r)
{
    return "<row IP_Address=\"" + r.ip + "\" Port=\"" + r.port + "\" Slave_ID=\"" + r.slave + "\" Type=\"" + r.type
        + "\" Address=\"" + r.address + "\" NPoint=\"" + r.npoint
        + "\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"\"/>";
}

// Takes the same ReadRow as the read table, but a write row also has the OnChange and Force_F16
// attributes.
std::string tcp_write_row(const ReadRow& r)
{
    return "<row IP_Address=\"" + r.ip + "\" Port=\"" + r.port + "\" Slave_ID=\"" + r.slave + "\" Type=\"" + r.type
        + "\" Address=\"" + r.address + "\" NPoint=\"" + r.npoint
        + "\" PollTime=\"0\" OnChange=\"N\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\""
          " Force_F16=\"N\" Mnemonic=\"\"/>";
}

// A serial row has no address or port, as the device is named on the command line, and no
// Swap_Word. The write flag adds the two attributes that belong to the write table alone.
std::string serial_row(const std::string& slave, const std::string& type, const std::string& address,
    const std::string& npoint, bool write)
{
    return "<row Slave_ID=\"" + slave + "\" Type=\"" + type + "\" Address=\"" + address + "\" NPoint=\"" + npoint
        + "\" PollTime=\"1000\"" + (write ? " OnChange=\"N\"" : "")
        + " MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\"" + (write ? " Force_F16=\"N\"" : "")
        + " Mnemonic=\"\"/>";
}

// Creates the project in its constructor, so that write has a folder to put the tables in. A
// failure there is recorded with EXPECT, since ASSERT cannot return from a constructor.
struct Project
{
    TempHome home;
    Project() { EXPECT_EQ(run_cli(home.path(), {"project", "new", "Plant"}).status, 0); }
    void write(const std::string& name, const std::string& data) const { home.write("PROJECTS/Plant/" + name, data); }
};

class ModbusCli : public ::testing::Test
{
protected:
    // A skip or a failed ASSERT in here keeps the test body from running, so the tests may take
    // the slave as started.
    void SetUp() override
    {
        if (const auto missing = testing::modbus_slave_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        // A network of our own when allowed; otherwise a port of the loopback nobody holds.
        testing::enter_private_network();
        // Chosen after the network is entered, because a port that is free in one network says
        // nothing about another.
        port = std::to_string(testing::free_loopback_port());
        slave = testing::start_modbus_slave({"--tcp", "127.0.0.1:" + port});
        ASSERT_TRUE(slave) << "the Modbus slave did not start";
    }
    std::string port;
    // Held by the fixture so that the process lasts for the whole test and is let go with the
    // fixture object.
    std::unique_ptr<testing::ChildProcess> slave;
};

TEST_F(ModbusCli, EveryFunctionEveryOutcomeOfAPartlyAnsweringTable)
{
    Project p;
    // Nobody listens on this port, so connecting to it is refused at once instead of timing out.
    // The slave already holds its own port by now, so the two cannot be the same.
    const std::string refused = std::to_string(testing::free_loopback_port());
    std::string read, write;
    // The first four rows use one read function each and get an answer. Registers 199 and 200 are
    // asked for in the fifth row, while the slave ends at 199. The last row asks for 126
    // registers, one above the limit of 125, and must not keep the rows before it from being
    // tested.
    for (const ReadRow& r : std::vector<ReadRow>{
             {"127.0.0.1", port, "1", "Coil Status", "4", "3"}, {"127.0.0.1", port, "1", "Input Status", "4", "3"},
             {"127.0.0.1", port, "2", "Holding Register", "198", "2"},
             {"127.0.0.1", port, "0", "Input Register", "7", "1"},
             {"127.0.0.1", port, "1", "Holding Register", "199", "2"}, // runs past the slave's end
             {"127.0.0.1", port, "9", "Holding Register", "0", "1"},   // a unit nobody answers for
             {"127.0.0.1", refused, "1", "Holding Register", "0", "1"},
             {"127.0.0.1", port, "1", "Holding Register", "0", "126"}, // fails its check
         })
        read += tcp_read_row(r);
    for (const ReadRow& r : std::vector<ReadRow>{
             {"127.0.0.1", port, "3", "Coil Status", "10", "2"},
             {"127.0.0.1", port, "3", "Holding Register", "10", "2"},
         })
        write += tcp_write_row(r);
    p.write("MB_TCP_Master.xml",
        "<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read>" + read + "</Modbus_Read><Modbus_Write>" + write
            + "</Modbus_Write></EtherNetIP_to_Modbus_TCP_Master>");

    // The short timeout matters for unit 9 alone, which stays silent; the value comes back in that
    // row's message as 0.5 s.
    const auto r = run_cli(p.home.path(), {"modbus", "test", "modbus-tcp", "--timeout", "0.5"});
    const std::string s = "127.0.0.1:" + port;
    // Write rows are probed with the matching read function, 01 for coils and 03 for holding
    // registers, so the test never changes a device. The report has to say so for each of them.
    const std::string probe = " Read only: this write row was read with function ";
    EXPECT_EQ(lines(r.out),
        (std::vector<std::string>{
            "Modbus_Read\t1\t" + s + "/1\tanswered\tAnswered: 0 1 0",
            "Modbus_Read\t2\t" + s + "/1\tanswered\tAnswered: 1 0 1",
            "Modbus_Read\t3\t" + s + "/2\tanswered\tAnswered: 1198 (0x04AE), 1199 (0x04AF)",
            "Modbus_Read\t4\t" + s + "/0\tanswered\tAnswered: 2007 (0x07D7)",
            "Modbus_Read\t5\t" + s + "/1\texception\tException 02: illegal data address",
            "Modbus_Read\t6\t" + s + "/9\tno-answer\tNo answer within 0.5 s.",
            "Modbus_Read\t7\t127.0.0.1:" + refused + "/1\tnot-reached\tNot reached: Connection refused",
            "Modbus_Read\t8\t" + s
                + "/1\tnot-tested\tNot tested: Error row 8!! [Modbus Read] NPoint must be between 1 and 125",
            "Modbus_Write\t1\t" + s + "/3\tanswered\tAnswered: 0 1" + probe + "01 and not written.",
            "Modbus_Write\t2\t" + s + "/3\tanswered\tAnswered: 1010 (0x03F2), 1011 (0x03F3)" + probe
                + "03 and not written.",
        }));
    // Four read rows and two write rows make the 6 answered. The summary goes to the error stream,
    // which leaves the output with nothing but table rows.
    EXPECT_NE(r.err.find("6 answered, 1 exceptions, 1 no answer, 1 not reached, 1 not tested\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.status, 1);

    // The same as JSON, one section.
    const auto j = run_cli(p.home.path(), {"modbus", "test", "modbus-tcp", "--section", "Modbus_Write", "--json"});
    // The same table gives status 0 here, because the chosen section holds just the two rows that
    // answer. The full run above ends with 1, as some of its rows did not.
    EXPECT_EQ(j.status, 0) << j.err;
    const auto doc = nlohmann::json::parse(j.out);
    ASSERT_EQ(doc["rows"].size(), 2u);
    // The values are JSON numbers, without the hexadecimal form of the text output. The array
    // counts from 0, so rows[1] is the row that the text calls Modbus_Write 2.
    EXPECT_EQ(doc["rows"][1]["values"], nlohmann::json::array({1010, 1011}));
    EXPECT_EQ(doc["rows"][1]["function"], 3);
    EXPECT_EQ(doc["rows"][0]["section"], "Modbus_Write");
    EXPECT_EQ(doc["summary"], "2 answered");
}

// Refused before anything is sent, so no slave is needed.
TEST(ModbusCliUsage, UsageErrors)
{
    Project p;
    // The cases range from missing words and an unknown table to options that do not fit. A device
    // belongs to the serial table, so it is refused for TCP and required for the other. The
    // timeouts 0 and 61 are out of range, and 1.2345 has too many decimals.
    const std::vector<std::vector<std::string>> cases = {
        {"modbus"},
        {"modbus", "test"},
        {"modbus", "test", "nmea-rx"},
        {"modbus", "test", "modbus"}, // no --device
        {"modbus", "test", "modbus-tcp", "--device", "/dev/ttyUSB0"},
        {"modbus", "test", "modbus", "--device", "d", "--stop-bits", "3"},
        {"modbus", "test", "modbus-tcp", "--timeout", "0"},
        {"modbus", "test", "modbus-tcp", "--timeout", "61"},
        {"modbus", "test", "modbus-tcp", "--timeout", "1.2345"},
        {"modbus", "test", "modbus-tcp", "--section", "Modbus_Other"},
        {"modbus", "test", "modbus-tcp", "--verbose"},
        {"modbus", "test", "modbus-tcp", "--timeout"},
    };
    for (const auto& args : cases) {
        const auto r = run_cli(p.home.path(), args);
        // Usage errors end with 2, while a test that ran but had rows without an answer ends with
        // 1, so a script can tell a wrong call from a failing device.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
        EXPECT_TRUE(r.out.empty()) << args.back();
    }
}

TEST_F(ModbusCli, SerialTableOverRtuWithTheLineOfTheSettings)
{
    Project p;
    // The two ends act as one serial cable: the program opens master_end and the slave process
    // listens on slave_end. The pair must exist before either side is started.
    const auto pty = testing::start_pty_pair(p.home.path());
    ASSERT_TRUE(pty) << "socat made no pseudo-terminal pair";
    // 19200 baud, even parity, 8 data bits. A pseudo-terminal carries no parity bit (it keeps
    // only the speed), so the slave's end stays without one.
    p.write("ParGen.xml",
        "<Par_Gen><Serial_BAUDRATE>4</Serial_BAUDRATE><Serial_PARITY>2</Serial_PARITY>"
        "<Serial_DATABITS>1</Serial_DATABITS></Par_Gen>");
    const auto rtu = testing::start_modbus_slave({"--rtu", pty->slave_end.string(), "--baud", "19200"});
    ASSERT_TRUE(rtu) << "the serial slave did not start";
    // The silent unit 7 comes before the row for unit 5 on purpose: the line must be usable again
    // after a timeout. Address 250 lies past the slave's end and brings an exception, which is
    // still a reply and not a timeout.
    p.write("Set_Access.xml",
        "<EtherNetIP_to_Modbus><Modbus_Read>" + serial_row("1", "Coil Status", "1", "2", false)
            + serial_row("2", "Input Status", "1", "2", false) + serial_row("3", "Holding Register", "5", "1", false)
            + serial_row("4", "Input Register", "5", "1", false) + serial_row("7", "Input Register", "0", "1", false)
            + serial_row("5", "Input Register", "250", "1", false) + "</Modbus_Read><Modbus_Write>"
            + serial_row("5", "Holding Register", "0", "1", true) + "</Modbus_Write></EtherNetIP_to_Modbus>");

    const auto r = run_cli(p.home.path(),
        {"modbus", "test", "modbus", "--device", pty->master_end.string(), "--timeout", "0.5"});
    // On a serial line the third column is the unit number alone, without the host and port that
    // stand before it in the TCP table.
    EXPECT_EQ(lines(r.out),
        (std::vector<std::string>{
            "Modbus_Read\t1\t1\tanswered\tAnswered: 1 0",
            "Modbus_Read\t2\t2\tanswered\tAnswered: 0 1",
            "Modbus_Read\t3\t3\tanswered\tAnswered: 1005 (0x03ED)",
            "Modbus_Read\t4\t4\tanswered\tAnswered: 2005 (0x07D5)",
            "Modbus_Read\t5\t7\tno-answer\tNo answer within 0.5 s.",
            "Modbus_Read\t6\t5\texception\tException 02: illegal data address",
            "Modbus_Write\t1\t5\tanswered\tAnswered: 1000 (0x03E8) Read only: this write row was read with function 03 and not written.",
        }));
    // The codes in ParGen.xml come out as real line settings: 4 as 19200 baud, 2 as even parity
    // and 1 as 8 data bits. The stop bits are not among the stored values here, so the message
    // names the option that changes them.
    EXPECT_NE(r.err.find(": 19200 baud, parity E, 8 data bits, 1 stop bit (--stop-bits 2 for slaves that want two)\n"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.status, 1);

    // A port that is not there: every row not reached.
    const auto none = run_cli(p.home.path(),
        {"modbus", "test", "modbus", "--device", (p.home.path() / "none").string()});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("Modbus_Read\t1\t1\tnot-reached\tNot reached: "), std::string::npos) << none.out;
    // The seven are the six read rows and the one write row: a port that cannot be opened still
    // yields a line for each row instead of ending the run early.
    EXPECT_NE(none.err.find("0 answered, 7 not reached\n"), std::string::npos) << none.err;
}

} // namespace
} // namespace trelmar
