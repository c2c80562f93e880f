/*
 * Tests the service commands at two levels. ServiceCli runs them in this process: a request goes
 * to a UDP port object, whose device callback hands the bytes to a simulated gateway, and the
 * answer comes back as text in cli.out or cli.err. ServiceCliOnLoopback starts the actual programs
 * in a private network, to check what only sockets can show: who holds port 10000, and whose
 * datagrams are accepted. In both, a test sees the device keep its state from one command to the
 * next, so the order of commands within a test matters.
 */
#include "core/service/gateway_sim.h"
#include "support/cli_ports.h"
#include "support/cli_run.h"
#include "support/gateway_sim_process.h"
#include "support/private_network.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace trelmar {
namespace {

using namespace std::chrono_literals;
using testing::CliPorts;
using testing::run_cli;
using testing::TempHome;
using Datagram = UdpEndpoint::Datagram;

// Only the beginning of the message: the command adds the refused value, and the usage text after
// it.
const char* const kTimeoutRefused = "--timeout needs a whole number of seconds from 1 to 3600: ";
// Shared by both programs; the simulator puts its own name in front.
const char* const kPortInUse = "UDP port 10000 is already in use by another program, so no request can be sent and "
                               "no answer received. Close that program, then try again.\n";

// The newline that ends the text adds no empty entry, so 1024 terminated lines give exactly 1024
// elements.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// trelmar-cli in this process, its device the simulator's gateway at 10.0.0.5.
class ServiceCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called with the address and bytes of a request; the datagrams it returns are what the
        // command then receives.
        cli.udp.device = [this](const std::string& address, const std::vector<std::uint8_t>& bytes) {
            std::vector<Datagram> answers;
            // No datagram at all, for another address or while silent is set, is what makes a read
            // run into its timeout.
            if (address != "10.0.0.5" || silent)
                return answers;
            const auto reply = gateway.receive(bytes);
            // An empty answer means the gateway has nothing to say, so no datagram is made of it.
            if (!reply.answer.empty())
                answers.push_back({address, reply.answer, 10000});
            return answers;
        };
    }
    // Takes the words after "service" and returns the exit status; the output is read from cli
    // afterwards.
    int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "service");
        return cli.run(home.path(), args);
    }

    TempHome home;
    CliPorts cli;
    // Keeps its state across the runs of one test. GoogleTest builds a new fixture for each test,
    // so nothing carries over to the next.
    service::GatewaySim gateway;
    bool silent = false;
};

TEST_F(ServiceCli, StatusErrorsAndModeGoBothWays)
{
    // Ranges include both ends: this list disables polls 1, 5, 6, 7, 8, 9 and 1024.
    ASSERT_EQ(run({"write-status", "--ip", "10.0.0.5", "--disable", "1,5-9,1024"}), 0) << cli.err.str();
    EXPECT_EQ(cli.out.str(), "");
    ASSERT_EQ(run({"read-status", "--ip", "10.0.0.5"}), 0) << cli.err.str();
    const auto status = lines(cli.out.str());
    ASSERT_EQ(status.size(), 1024u);
    // Polls count from 1 and the lines from 0, so poll 1024 is found at index 1023.
    for (const int p : {1, 5, 9, 1024})
        EXPECT_EQ(status[static_cast<size_t>(p - 1)], std::to_string(p) + "\tDisable");
    // Polls 4 and 10 lie just outside the range 5-9 and would show a limit that is off by one.
    for (const int p : {2, 4, 10, 1023})
        EXPECT_EQ(status[static_cast<size_t>(p - 1)], std::to_string(p) + "\tEnable");

    // A write replaces the whole table and does not add to it: poll 1, disabled above, is enabled
    // again.
    ASSERT_EQ(run({"write-status", "--ip", "10.0.0.5"}), 0);
    EXPECT_FALSE(gateway.disabled(1)) << "without --disable every poll is enabled";

    // Two ticks leave an error count of 2, checked at the first and the last poll.
    gateway.tick();
    gateway.tick();
    ASSERT_EQ(run({"read-errors", "--timeout", "5", "--ip", "10.0.0.5"}), 0) << cli.err.str();
    const auto errors = lines(cli.out.str());
    ASSERT_EQ(errors.size(), 1024u);
    EXPECT_EQ(errors[0], "1\t2");
    EXPECT_EQ(errors[1023], "1024\t2");

    ASSERT_EQ(run({"read-mode", "--ip", "10.0.0.5"}), 0);
    EXPECT_EQ(cli.out.str(), "Transparent Mode Disable\n");
    ASSERT_EQ(run({"write-mode", "on", "--ip", "10.0.0.5"}), 0);
    ASSERT_EQ(run({"read-mode", "--ip", "10.0.0.5"}), 0);
    EXPECT_EQ(cli.out.str(), "Transparent Mode Enable\n");
    ASSERT_EQ(run({"write-mode", "off", "--ip", "10.0.0.5"}), 0);
    // Asks the gateway directly, so the write is checked without relying on read-mode.
    EXPECT_FALSE(gateway.transparent_mode());
}

TEST_F(ServiceCli, SlaveAndPollRequestsAndTheirRanges)
{
    // A request is three bytes: the command code, the number, then 1 to disable or 0 to enable.
    // Slave 247 therefore goes out as B5 F7 01. The cases sit on both ends of each range and just
    // beyond them; polls here run from 0 to 255, unlike the list of --disable, which starts at 1.
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::vector<std::uint8_t> sent; // empty: nothing sent
        std::string err;
    } cases[] = {
        {{"slave", "247", "disable"}, 0, {0xB5, 0xF7, 0x01}, ""},
        {{"slave", "1", "enable"}, 0, {0xB5, 0x01, 0x00}, ""},
        {{"slave", "0", "enable"}, 1, {}, "Error !! Command B5 - Slave ID must be between 1 and 247\n"},
        {{"slave", "248", "enable"}, 1, {}, "Error !! Command B5 - Slave ID must be between 1 and 247\n"},
        {{"slave", "x", "disable"}, 1, {}, "Error !! Command B5 - Slave ID must be between 1 and 247\n"},
        {{"poll", "0", "disable"}, 0, {0xB6, 0x00, 0x01}, ""},
        {{"poll", "255", "enable"}, 0, {0xB6, 0xFF, 0x00}, ""},
        {{"poll", "256", "enable"}, 1, {}, "Error !! Command B6 - Number Poll must be between 0 and 255\n"},
        {{"poll", "-1", "enable"}, 1, {}, "Error !! Command B6 - Number Poll must be between 0 and 255\n"},
    };
    for (const auto& c : cases) {
        // Drops what the previous case sent, so the count below is that of this run alone.
        cli.udp.sent.clear();
        auto args = c.args;
        args.insert(args.end(), {"--ip", "10.0.0.5"});
        EXPECT_EQ(run(args), c.status) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(cli.err.str(), c.err);
        EXPECT_EQ(cli.out.str(), "");
        // A refused number must be caught before sending, so the device never sees a value cut
        // down to one byte.
        if (c.sent.empty()) {
            EXPECT_TRUE(cli.udp.sent.empty()) << c.args[1];
        } else {
            ASSERT_EQ(cli.udp.sent.size(), 1u);
            EXPECT_EQ(cli.udp.sent[0].bytes, c.sent);
            EXPECT_EQ(cli.udp.sent[0].address, "10.0.0.5");
        }
    }
}

TEST_F(ServiceCli, WrongCommandLinesSendNothing)
{
    // Each case has one mistake in its words, its options or a value. Of the long timeouts,
    // 2147484 s is 2,147,484,000 ms, just above the largest signed 32-bit number, 2,147,483,647,
    // and 99999999999 does not fit in 32 bits even as seconds; both have to be refused and not
    // wrap round to a short wait.
    const struct
    {
        std::vector<std::string> args;
        std::string err_begins;
    } cases[] = {
        {{}, "usage: trelmar-cli service"},
        {{"read-status"}, "usage: trelmar-cli service"},
        {{"read-status", "--ip"}, "usage: trelmar-cli service"},
        {{"reboot", "--ip", "10.0.0.5"}, "usage: trelmar-cli service"},
        {{"read-status", "extra", "--ip", "10.0.0.5"}, "usage: trelmar-cli service"},
        {{"read-status", "--disable", "1", "--ip", "10.0.0.5"}, "usage: trelmar-cli service"},
        {{"write-mode", "maybe", "--ip", "10.0.0.5"}, "usage: trelmar-cli service"},
        {{"slave", "3", "--ip", "10.0.0.5"}, "usage: trelmar-cli service"},
        {{"poll", "3", "toggle", "--ip", "10.0.0.5"}, "usage: trelmar-cli service"},
        {{"read-status", "--ip", "10.0.0.5", "--timeout", "0"}, kTimeoutRefused},
        {{"read-status", "--ip", "10.0.0.5", "--timeout", "1.5"}, kTimeoutRefused},
        {{"read-status", "--ip", "10.0.0.5", "--timeout", "3601"}, kTimeoutRefused},
        {{"read-status", "--ip", "10.0.0.5", "--timeout", "2147484"}, kTimeoutRefused},
        {{"read-errors", "--ip", "10.0.0.5", "--timeout", "99999999999"}, kTimeoutRefused},
        {{"write-status", "--ip", "10.0.0.5", "--disable", "0"}, "--disable needs poll numbers"},
        {{"write-status", "--ip", "10.0.0.5", "--disable", "1025"}, "--disable needs poll numbers"},
        {{"write-status", "--ip", "10.0.0.5", "--disable", "9-5"}, "--disable needs poll numbers"},
        {{"write-status", "--ip", "10.0.0.5", "--disable", "1,,2"}, "--disable needs poll numbers"},
        {{"write-status", "--ip", "10.0.0.5", "--disable", "1-"}, "--disable needs poll numbers"},
        {{"write-status", "--ip", "10.0.0.5", "--disable", ""}, "--disable needs poll numbers"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 1);
        // The messages go on after these beginnings, so only the start is compared.
        EXPECT_EQ(cli.err.str().rfind(c.err_begins, 0), 0u) << cli.err.str();
        EXPECT_TRUE(cli.udp.sent.empty());
        // The command line is checked before the port is opened, so a mistake is reported as such
        // even while another program holds the port.
        EXPECT_EQ(cli.udp.opens, 0);
    }
    // A value that begins with a dash is still taken as the value of --timeout, and the message
    // repeats it. This case compares the full text, usage included.
    EXPECT_EQ(run({"read-status", "--ip", "10.0.0.5", "--timeout", "-1"}), 1);
    EXPECT_EQ(cli.err.str(),
        "--timeout needs a whole number of seconds from 1 to 3600: -1\n"
        "usage: trelmar-cli service COMMAND --ip ADDRESS [--timeout SECONDS]\n"
        "COMMAND: read-status | write-status [--disable LIST] | read-errors | read-mode | "
        "write-mode on|off |\n"
        "         slave ID enable|disable | poll N enable|disable\n");
}

TEST_F(ServiceCli, TimeoutsFromOneSecondToAnHourAreWaitedInFull)
{
    silent = true;
    // Both literals become const char* in their pairs, which gives the two pairs the one type the
    // list needs.
    for (const auto& [seconds, waited] : {std::pair{"1", 1s}, std::pair{"3600", 3600s}}) {
        // Time is read from the clock in cli, so an hour can be measured without the test taking
        // one.
        const auto start = cli.clock.t;
        EXPECT_EQ(run({"read-mode", "--ip", "10.0.0.5", "--timeout", seconds}), 1);
        EXPECT_EQ(cli.err.str(), std::string("No answer from 10.0.0.5 within ") + seconds + " s.\n");
        EXPECT_EQ(cli.clock.t - start, waited);
    }
}

TEST_F(ServiceCli, AnswersWithoutDataOrShortOfSomePollsAreToldAsSuch)
{
    // The callback below holds this by reference, so assigning to it changes what the device sends
    // next.
    std::vector<std::uint8_t> answer;
    cli.udp.device = [&](const std::string& address, const std::vector<std::uint8_t>&) {
        return std::vector<Datagram>{{address, answer, 10000}};
    };
    // Each answer carries the right command code and nothing after it, so it is accepted as the
    // answer and then found empty.
    for (const auto& [read, code] :
        {std::pair{"read-status", 0xB0}, std::pair{"read-errors", 0xB2}, std::pair{"read-mode", 0xB4}}) {
        answer = {static_cast<std::uint8_t>(code)};
        EXPECT_EQ(run({read, "--ip", "10.0.0.5"}), 1) << read;
        EXPECT_EQ(cli.out.str(), "");
        EXPECT_EQ(cli.err.str(), "The answer from 10.0.0.5 held no data, so nothing was read.\n");
    }

    // Two bitmap bytes: polls 1 to 16, poll 2 and poll 16 disabled.
    answer = {0xB0, 0x02, 0x80};
    // Poll n is bit (n-1) % 8 of data byte (n-1) / 8, lowest bit first, and a set bit means
    // disabled. 0x02 in the first byte is poll 2; 0x80 in the second is poll 8 + 8 = 16.
    EXPECT_EQ(run({"read-status", "--ip", "10.0.0.5"}), 0);
    const auto status = lines(cli.out.str());
    ASSERT_EQ(status.size(), 16u);
    EXPECT_EQ(status[0], "1\tEnable");
    EXPECT_EQ(status[1], "2\tDisable");
    EXPECT_EQ(status[15], "16\tDisable");
    // A short answer is still a success with exit status 0: the polls it held are printed, and the
    // gap is told on standard error.
    EXPECT_EQ(cli.err.str(), "The answer covered polls 1 to 16 of 1024; the others were not read.\n");
}

TEST_F(ServiceCli, AReadWithoutTheDevicesAnswerExitsOneSayingSo)
{
    silent = true;
    const auto start = cli.clock.t;
    EXPECT_EQ(run({"read-status", "--ip", "10.0.0.5"}), 1);
    EXPECT_EQ(cli.out.str(), "");
    EXPECT_EQ(cli.err.str(), "No answer from 10.0.0.5 within 3 s.\n");
    // Without --timeout the wait is three seconds, by the clock in cli.
    EXPECT_EQ(cli.clock.t - start, 3s);

    // Someone else answers in its place: passed over.
    silent = false;
    // The bytes would be a valid answer to read-mode, so the sender's address is the one thing
    // that can rule them out.
    cli.udp.device = [](const std::string&, const std::vector<std::uint8_t>&) {
        return std::vector<Datagram>{{"10.0.0.6", {0xB4, 0x01}, 10000}};
    };
    EXPECT_EQ(run({"read-mode", "--ip", "10.0.0.5", "--timeout", "1"}), 1);
    EXPECT_EQ(cli.err.str(), "No answer from 10.0.0.5 within 1 s.\n");

    // A write awaits nothing.
    EXPECT_EQ(run({"write-mode", "on", "--ip", "10.0.0.5"}), 0);
}

TEST_F(ServiceCli, PortInUseAndUnresolvableAddressesAreNamed)
{
    // Stays in force for each later run until it is set back.
    cli.udp.open_result = UdpEndpoint::Opened::InUse;
    EXPECT_EQ(run({"read-status", "--ip", "10.0.0.5"}), 1);
    EXPECT_EQ(cli.err.str(), kPortInUse);
    cli.udp.open_result = UdpEndpoint::Opened::Yes;

    EXPECT_EQ(run({"read-status", "--ip", "plc.local"}), 1);
    EXPECT_EQ(cli.err.str(), "The device address plc.local cannot be resolved: Host not found\n");
    // Once the name resolves, the request goes to the number behind it, and the answer is matched
    // against that number and not against the name as typed.
    cli.udp.hosts["plc.local"] = "10.0.0.5";
    EXPECT_EQ(run({"read-mode", "--ip", "plc.local"}), 0) << cli.err.str();
    EXPECT_EQ(cli.out.str(), "Transparent Mode Disable\n");
    EXPECT_TRUE(cli.udp.sent.size() == 1 && cli.udp.sent[0].address == "10.0.0.5");
}

// The real programs, in a network of the test's own: trelmar-cli on every local address,
// the simulator on 127.0.0.2, both on port 10000.
class ServiceCliOnLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Port 10000 is fixed in both programs, so on the computer's ordinary network another
        // program or a parallel test could hold it. A skip in SetUp also keeps the test body from
        // running.
        if (!testing::enter_private_network())
            GTEST_SKIP() << "needs a private network namespace (root)";
    }
    // Runs trelmar-cli as a process of its own and returns its exit status and both outputs.
    testing::CliResult cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), "service");
        return run_cli(home.path(), args);
    }
    TempHome home;
};

// A socket on an address of its own, sending the same datagram to trelmar-cli's port until
// stopped.
class Stranger
{
public:
    Stranger(const char* address, std::vector<std::uint8_t> datagram)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in from{};
        // The port is left at zero, so the kernel picks one and the datagrams do not come from a
        // port chosen here.
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &from.sin_addr);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        // The thread starts last, when the socket is bound. It takes a copy of the datagram,
        // because the constructor's parameter is gone once the constructor returns.
        m_thread = std::thread([this, datagram] {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(10000);
            ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
            while (!m_stop) {
                ::sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
                // Repeated sending is needed because a datagram that arrives before trelmar-cli
                // has opened its port is lost.
                std::this_thread::sleep_for(20ms);
            }
        });
    }
    ~Stranger()
    {
        // The order matters: the thread has to be stopped and joined before the socket is closed,
        // or it could send on a descriptor that is no longer its own.
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }

private:
    int m_fd = -1;
    // Atomic because the destructor sets it in one thread while the sending thread reads it.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(ServiceCliOnLoopback, TalksToTheSimulator)
{
    // Polls are numbered through the read rows and then the write rows: slave 7 has polls 1 and 3,
    // slave 8 has poll 2. Disabling slave 7 must therefore turn off 1 and 3 and leave 2 on.
    home.write("Set_Access.xml",
        "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"7\"/><row Slave_ID=\"8\"/></Modbus_Read>"
        "<Modbus_Write><row Slave_ID=\"7\"/></Modbus_Write></EtherNetIP_to_Modbus>");
    testing::GatewaySimProcess sim({"--bind", "127.0.0.2", "--table", (home / "Set_Access.xml").string()});
    ASSERT_TRUE(sim.ready()) << sim.output();

    auto r = cli({"slave", "7", "disable", "--ip", "127.0.0.2"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = cli({"read-status", "--ip", "127.0.0.2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto status = lines(r.out);
    ASSERT_EQ(status.size(), 1024u);
    EXPECT_EQ(status[0], "1\tDisable");
    EXPECT_EQ(status[1], "2\tEnable");
    EXPECT_EQ(status[2], "3\tDisable");

    r = cli({"write-mode", "on", "--ip", "127.0.0.2"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = cli({"read-mode", "--ip", "127.0.0.2"});
    EXPECT_EQ(r.out, "Transparent Mode Enable\n");
    r = cli({"read-errors", "--ip", "127.0.0.2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out).size(), 1024u);
    EXPECT_EQ(lines(r.out)[3], "4\t0") << "poll 4 is not in the table";

    // The log names the sender with port 10000, which shows that trelmar-cli sends from the same
    // port it listens on.
    const auto log = sim.output();
    EXPECT_NE(log.find("127.0.0.1:10000, 3 bytes: B5 polls of slave 7: polls 1, 3 disabled"), std::string::npos) << log;
    EXPECT_NE(log.find("127.0.0.1:10000, 1 byte: B0 read poll status: answered, disabled 1, 3"), std::string::npos)
        << log;
}

TEST_F(ServiceCliOnLoopback, OnlyTheAddressedDeviceIsHeard)
{
    // A status answer that would fill the grid, from the wrong address; nothing at 127.0.0.2.
    Stranger stranger("127.0.0.3", {0xB0, 0xFF});
    auto r = cli({"read-status", "--ip", "127.0.0.2", "--timeout", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "No answer from 127.0.0.2 within 1 s.\n");

    // Sent to this computer's own address, each read request comes back to its sender: no answer.
    for (const char* read : {"read-status", "read-errors", "read-mode"}) {
        // The sender's address is the one asked, so comparing addresses is not enough here; the
        // command has to tell its own request from an answer.
        r = cli({read, "--ip", "127.0.0.1", "--timeout", "1"});
        EXPECT_EQ(r.status, 1) << read << ": " << r.out;
        EXPECT_EQ(r.err, "No answer from 127.0.0.1 within 1 s.\n");
    }

    // The same bytes from the address asked are the answer, whether or not it listens on 10000.
    Stranger device("127.0.0.4", {0xB0, 0x01});
    r = cli({"read-status", "--ip", "127.0.0.4", "--timeout", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // One data byte covers eight polls, and 0x01 sets the bit of poll 1 alone.
    EXPECT_EQ(lines(r.out),
        (std::vector<std::string>{"1\tDisable", "2\tEnable", "3\tEnable", "4\tEnable", "5\tEnable", "6\tEnable",
            "7\tEnable", "8\tEnable"}));
}

// Whether a socket of this network holds UDP port 10000 on local_hex, as the kernel lists it
// ("0100007F" is 127.0.0.1); waits up to ten seconds for one to appear.
bool port_held_on(const std::string& local_hex)
{
    // The kernel writes the port in hexadecimal: 10000 is 2710. The spaces make the text match a
    // whole column and not part of one.
    const std::string entry = " " + local_hex + ":2710 ";
    const auto until = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        // Reads the table of the calling thread's network, which can differ from that of the
        // process's first thread. It is opened anew in each round to get the current list.
        std::ifstream table("/proc/thread-self/net/udp");
        const std::string text((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
        if (text.find(entry) != std::string::npos)
            return true;
        // Checked after the search, so the table is read at least once however late it is.
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

TEST_F(ServiceCliOnLoopback, ASecondProgramOnThePortIsRefusedAndTheFirstKeepsItsAnswers)
{
    testing::GatewaySimProcess sim({"--bind", "127.0.0.2"});
    ASSERT_TRUE(sim.ready()) << sim.output();
    // Tries the address already taken and then the simulator's default; either way the port counts
    // as in use.
    for (const auto& bind : std::vector<std::vector<std::string>>{{"--bind", "127.0.0.2"}, {}}) {
        testing::GatewaySimProcess second(bind);
        EXPECT_EQ(second.exit_status(), 1) << second.output();
        EXPECT_EQ(second.output(), std::string("trelmar-gatewaysim: ") + kPortInUse);
    }
    auto r = cli({"read-mode", "--ip", "127.0.0.2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Transparent Mode Disable\n") << "the first simulator still answers";

    // A read waiting for a device that does not answer holds the port on 127.0.0.1 meanwhile.
    testing::GatewaySimProcess waiting(
        {"--home", home.path().string(), "service", "read-status", "--ip", "127.0.0.3", "--timeout", "60"},
        TRELMAR_CLI);
    // The process waiting is trelmar-cli itself, started in the background by the simulator's
    // helper class. Without this check the next command could open the port first and the refusal
    // would not be seen.
    ASSERT_TRUE(port_held_on("0100007F"));
    r = cli({"read-mode", "--ip", "127.0.0.2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kPortInUse);
}

TEST_F(ServiceCliOnLoopback, TheSimulatorRefusesTheAddressProgramsSendFrom)
{
    // A name is refused like the number it stands for, and the message repeats the address as it
    // was typed.
    for (const char* address : {"127.0.0.1", "localhost"}) {
        testing::GatewaySimProcess sim({"--bind", address});
        EXPECT_EQ(sim.exit_status(), 1) << address;
        EXPECT_EQ(sim.output(),
            std::string("trelmar-gatewaysim: --bind ") + address
                + ": 127.0.0.1 is the address this computer sends from to its loopback addresses: a configurator "
                  "beside the simulator would find port 10000 taken and hear no answer. Bind another loopback "
                  "address, such as 127.0.0.2.\n");
    }
}

TEST_F(ServiceCliOnLoopback, TheSimulatorSumsUpWhatItIgnores)
{
    testing::GatewaySimProcess sim({"--bind", "127.0.0.2"});
    ASSERT_TRUE(sim.ready()) << sim.output();
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // A fixed source port lets the log line be searched for with its full address.
    from.sin_port = htons(10001);
    ::inet_pton(AF_INET, "127.0.0.1", &from.sin_addr);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    sockaddr_in to = from;
    to.sin_port = htons(10000);
    ::inet_pton(AF_INET, "127.0.0.2", &to.sin_addr);
    // The first 49 datagrams carry 0x41 and the last one 0x42, so the last can be recognised in
    // the output.
    for (int i = 0; i < 50; ++i) {
        const std::uint8_t noise[] = {static_cast<std::uint8_t>(i < 49 ? 0x41 : 0x42), 0x00};
        ASSERT_EQ(::sendto(fd, noise, sizeof noise, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 2);
    }
    ::close(fd);
    // Once the last datagram has been reported, the ones sent before it have been dealt with too,
    // and the output can be counted.
    ASSERT_TRUE(sim.printed("127.0.0.1:10001, 2 bytes: 0x42 is no service code (2 bytes)\n")) << sim.output();
    // Counted into a line a second: as many lines as seconds began, not one a datagram.
    int told = 0;
    int summaries = 0;
    // Matches both the singular and the plural; the group holds how many datagrams the line stands
    // for.
    const std::regex summary(R"(ignored (\d+) datagrams?[,:])");
    for (const auto& line : lines(sim.output())) {
        std::smatch m;
        if (std::regex_search(line, m, summary)) {
            told += std::stoi(m[1]);
            ++summaries;
        } else {
            // An ignored code may appear in a summary line only, never in a line of its own.
            EXPECT_EQ(line.find("0x4"), std::string::npos) << line;
        }
    }
    // The counts must add up to what was sent: nothing left out and nothing counted twice.
    EXPECT_EQ(told, 50);
    EXPECT_LT(summaries, 50);
}

TEST_F(ServiceCliOnLoopback, APortHeldByAnotherProgramIsNamed)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // The address stays zero, which stands for every local address, so this socket holds port
    // 10000 on all of them.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(10000);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    const auto r = cli({"read-status", "--ip", "127.0.0.2"});
    ::close(fd);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kPortInUse);
}

} // namespace
} // namespace trelmar
