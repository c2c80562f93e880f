/*
 * Checks the discover command at two levels: in this process with prepared interfaces, UDP port
 * and clock, and as a real program that sends datagrams inside a private network namespace. At the
 * first level the devices list decides who hears which address, and the answers are built from the
 * context of the request. At the second, simulator processes and OddDevice threads answer, and
 * they must be bound and ready before the program starts. Both levels compare the printed lines,
 * the notes on stderr and the exit status.
 */
#include "core/discovery/list_identity.h"
#include "support/cli_ports.h"
#include "support/cli_run.h"
#include "support/gateway_sim_process.h"
#include "support/private_network.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

namespace trelmar {
namespace {

using namespace std::chrono_literals;
using namespace trelmar::discovery;
using testing::CliPorts;
using testing::run_cli;
using testing::TempHome;
using Datagram = UdpEndpoint::Datagram;

// Devices answer in no fixed order, so the lines are sorted before they are compared.
std::vector<std::string> sorted_lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    std::sort(out.begin(), out.end());
    return out;
}

// The numbers are chosen to show how they are printed: vendor 0x0123 comes out as 291 (256 + 32 +
// 3), revision 2 and 7 as 2.7, and status 0x30 as 48.
Identity device_identity(std::uint32_t serial, const std::string& name)
{
    Identity id;
    id.vendor = 0x0123;
    id.device_type = 12;
    id.product_code = 4821;
    id.revision_major = 2;
    id.revision_minor = 7;
    id.status = 0x30;
    id.state = 3;
    id.serial = serial;
    id.product_name = name;
    return id;
}

// trelmar-cli in this process: a computer on 192.168.0.2/24 and 10.1.0.9/16, and the devices
// the test places.
class DiscoverCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loopback has no broadcast address and stands first, so a later test can cut the list
        // to one entry and have no network left to search.
        cli.interfaces.list = {{"lo", "127.0.0.1", "255.0.0.0", ""},
            {"eth0", "192.168.0.2", "255.255.255.0", "192.168.0.255"},
            {"eth1", "10.1.0.9", "255.255.0.0", "10.1.255.255"}};
        // The callback reads devices when a request is sent, so a test can place them after SetUp,
        // as long as it does so before run.
        cli.udp.device = [this](const std::string& address, const std::vector<std::uint8_t>& bytes) {
            std::vector<Datagram> answers;
            // Answers carry the context of the request. If the request cannot be parsed nobody
            // answers, so a malformed request shows up as silence.
            const auto context = parse_list_identity_request(bytes);
            for (const auto& [heard_at, from, id] : devices)
                if (context && heard_at == address)
                    answers.push_back({from, list_identity_answer(id, *context), kPort});
            return answers;
        };
    }
    int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "discover");
        return cli.run(home.path(), args);
    }

    struct Placed
    {
        std::string heard_at; // the address the request must go to
        // The address the answer comes from, which is printed as the device's address. It need not
        // belong to the network on which the request was heard.
        std::string from;
        Identity identity;
    };
    std::vector<Placed> devices;
    TempHome home;
    CliPorts cli;
};

TEST_F(DiscoverCli, BroadcastsOnEveryNetworkAndListsEachDeviceOnce)
{
    // The first two entries are identical: the same answer arrives twice and must give one line.
    devices = {{"192.168.0.255", "192.168.0.20", device_identity(0x4821, "GX4821 Hall A")},
        {"192.168.0.255", "192.168.0.20", device_identity(0x4821, "GX4821 Hall A")},
        {"10.1.255.255", "10.1.3.4", device_identity(0xABCDEF01, "Tab\there")},
        // Set up for another network: it takes the limited broadcast only.
        {"255.255.255.255", "192.168.2.205", device_identity(7, "Fresh")}};
    EXPECT_EQ(run({}), 0) << cli.err.str();
    // A tab inside a name is printed as a question mark, since it would otherwise split the field.
    // Serial numbers are padded to eight hexadecimal digits.
    EXPECT_EQ(cli.out.str(),
        "192.168.0.20\tGX4821 Hall A\t0x00004821\t291\t12\t4821\t2.7\n"
        "10.1.3.4\tTab?here\t0xABCDEF01\t291\t12\t4821\t2.7\n"
        "192.168.2.205\tFresh\t0x00000007\t291\t12\t4821\t2.7\n");
    EXPECT_EQ(cli.err.str(),
        "192.168.2.205 is outside every network of this computer: it answered, but Ping and the update reach it only "
        "once this computer has an address in its network.\n");
    // Each network's broadcast, and the limited broadcast out of each interface.
    ASSERT_EQ(cli.udp.sent.size(), 4u);
    const std::pair<std::string, std::string> expected[] = {{"192.168.0.255", ""}, {"10.1.255.255", ""},
        {"255.255.255.255", "192.168.0.2"}, {"255.255.255.255", "10.1.0.9"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cli.udp.sent[i].address, expected[i].first);
        EXPECT_EQ(cli.udp.sent[i].from, expected[i].second);
        EXPECT_EQ(cli.udp.sent[i].port, 44818);
    }
}

TEST_F(DiscoverCli, OneNetworkOrOneDevice)
{
    devices = {{"192.168.0.255", "192.168.0.20", device_identity(1, "A")},
        {"172.16.5.9", "172.16.5.9", device_identity(2, "B")}};
    cli.udp.hosts["far.plant"] = "172.16.5.9";
    const struct
    {
        std::vector<std::string> args;
        const char* sent_to;
        const char* out;
    } cases[] = {
        {{"--broadcast", "192.168.0.255"}, "192.168.0.255", "192.168.0.20\tA\t0x00000001\t291\t12\t4821\t2.7\n"},
        {{"--ip", "172.16.5.9"}, "172.16.5.9", "172.16.5.9\tB\t0x00000002\t291\t12\t4821\t2.7\n"},
        {{"--ip", "far.plant", "--timeout", "10"}, "172.16.5.9", "172.16.5.9\tB\t0x00000002\t291\t12\t4821\t2.7\n"},
    };
    for (const auto& c : cases) {
        // Emptied so that the count below covers this run alone.
        cli.udp.sent.clear();
        const auto started = cli.clock.t;
        EXPECT_EQ(run(c.args), 0) << c.args[1];
        EXPECT_EQ(cli.out.str(), c.out) << c.args[1];
        ASSERT_EQ(cli.udp.sent.size(), 1u) << c.args[1];
        EXPECT_EQ(cli.udp.sent[0].address, c.sent_to);
        // The one case with four arguments sets a timeout of 10; the others use the default of 3
        // s. The search does not end at the first answer, because further devices may still reply.
        EXPECT_EQ(cli.clock.t - started, c.args.size() == 4 ? 10s : 3s) << "the whole wait";
    }
}

TEST_F(DiscoverCli, JsonHoldsEveryField)
{
    // The two bytes are one accented letter in UTF-8 and must come through the JSON unchanged.
    auto id = device_identity(0x4821, "GX4821 \xC3\xA9");
    // The bytes C0, A8, 00 and 14 are 192, 168, 0 and 20, the dotted address expected below.
    id.socket_address = 0xC0A80014;
    devices = {{"192.168.0.255", "192.168.0.20", id}};
    EXPECT_EQ(run({"--json"}), 0);
    const auto list = nlohmann::json::parse(cli.out.str());
    ASSERT_EQ(list.size(), 1u);
    const auto& d = list[0];
    EXPECT_EQ(d["address"], "192.168.0.20");
    EXPECT_EQ(d["product_name"], "GX4821 \xC3\xA9");
    EXPECT_EQ(d["serial"], "0x00004821");
    EXPECT_EQ(d["vendor"], 291);
    EXPECT_EQ(d["device_type"], 12);
    EXPECT_EQ(d["product_code"], 4821);
    EXPECT_EQ(d["revision"], "2.7");
    EXPECT_EQ(d["status"], 48);
    EXPECT_EQ(d["state"], 3);
    EXPECT_EQ(d["socket_address"], "192.168.0.20");
    EXPECT_EQ(d["socket_port"], 44818);
}

TEST_F(DiscoverCli, NobodyNowhereAndUnusablePortsExitOne)
{
    const struct
    {
        const char* what;
        std::vector<std::string> args;
        std::function<void(CliPorts&)> setup;
        // The whole stderr text. If one network cannot be reached the search still waits for the
        // others, so that case prints the send error and then the silence.
        const char* err;
    } cases[] = {
        {"silence", {"--timeout", "2"}, [](CliPorts&) {}, "No device answered within 2 s.\n"},
        {"no broadcast network", {}, [](CliPorts& c) { c.interfaces.list.resize(1); },
            "No network of this computer has a broadcast address, so the search could not be sent anywhere.\n"},
        {"no port", {},
            [](CliPorts& c) {
                c.udp.open_result = UdpEndpoint::Opened::Failed;
                c.udp.open_error = "Too many open files";
            },
            "No UDP port for the search can be opened: Too many open files\n"},
        {"one network unreachable", {}, [](CliPorts& c) { c.udp.send_errors_to["10.1.255.255"] = "Network is down"; },
            "The search could not be sent to 10.1.255.255: Network is down\nNo device answered within 3 s.\n"},
        {"unresolvable", {"--ip", "nowhere.plant"}, [](CliPorts&) {},
            "The device address nowhere.plant cannot be resolved: Host not found\n"},
    };
    for (const auto& c : cases) {
        // Fresh ports keep a failure set up in one case out of the next. Only the interface list
        // is copied and the device callback is not, so no placed device answers.
        CliPorts ports;
        ports.interfaces.list = cli.interfaces.list;
        c.setup(ports);
        EXPECT_EQ(ports.run(home.path(),
                      [&] {
                          auto args = c.args;
                          args.insert(args.begin(), "discover");
                          return args;
                      }()),
            1)
            << c.what;
        EXPECT_EQ(ports.out.str(), "") << c.what;
        EXPECT_EQ(ports.err.str(), c.err) << c.what;
    }
}

TEST_F(DiscoverCli, WrongCommandLinesExitTwoAndSendNothing)
{
    // A broadcast address must be numeric, although --ip also takes a host name, and the two
    // options exclude each other. The timeout is a bare number, so 2s is refused, as are 0 and
    // 3601. Status 2 keeps these cases apart from a search that finds nothing, which gives 1.
    const std::vector<std::vector<std::string>> cases = {
        {"--broadcast"},
        {"--broadcast", "192.168.0"},
        {"--broadcast", "lan.plant"},
        {"--ip"},
        {"--broadcast", "192.168.0.255", "--ip", "192.168.0.20"},
        {"--timeout", "0"},
        {"--timeout", "3601"},
        {"--timeout", "2s"},
        {"--json", "extra"},
        {"--verbose"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), 2) << args[0];
        EXPECT_NE(cli.err.str().find("usage: trelmar-cli discover"), std::string::npos) << args[0];
        EXPECT_EQ(cli.out.str(), "");
    }
    EXPECT_TRUE(cli.udp.sent.empty());
}

// The real programs in a network of the test's own: trelmar-cli, simulators on 127.0.0.2 and
// 127.0.0.3, whose network's broadcast address is 127.255.255.255.
class DiscoverCliOnLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no test here sends anything on the
        // computer's real networks.
        if (!testing::enter_private_network())
            GTEST_SKIP() << "needs a private network namespace (root)";
    }
    // The program is started as a child process and so inherits the network namespace that the
    // test has entered.
    testing::CliResult cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), "discover");
        return run_cli(home.path(), args);
    }
    TempHome home;
};

// Returns a UDP socket bound to address on the ListIdentity port, or -1 if the bind fails; the
// caller has to close it. With shared set, it can be bound beside other sockets on the same
// address and port that set SO_REUSEADDR too.
int udp_socket(const char* address, bool shared)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    if (shared)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(kPort);
    ::inet_pton(AF_INET, address, &at.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A device of the test's own on address from: to each request it hears by broadcast to
// listen it first answers garbage and an answer to another request, then, after delay, the
// answer.
class OddDevice
{
public:
    // Two sockets are needed: the one bound to the broadcast address hears the requests, and the
    // other gives the answers their source address.
    explicit OddDevice(std::chrono::milliseconds delay, const char* listen = "127.255.255.255",
        const char* from = "127.0.0.4")
        : m_listen(udp_socket(listen, true))
        , m_send(udp_socket(from, false))
    {
        // Started in the body, when the sockets and both atomics are initialised, because the
        // thread uses them at once.
        m_thread = std::thread([this, delay] {
            while (!m_stop) {
                pollfd p{m_listen, POLLIN, 0};
                // The 50 ms limit lets the loop notice m_stop; a receive that blocked would leave
                // the destructor waiting in join. For a descriptor of -1 poll just times out, so
                // the thread idles until it is stopped.
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                std::uint8_t buf[512];
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const auto n = ::recvfrom(m_listen, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
                // A failed receive returns -1, which is turned into length 0 here rather than into
                // a huge size_t.
                const auto context = parse_list_identity_request({buf, static_cast<size_t>(n > 0 ? n : 0)});
                if (!context)
                    continue;
                // Counted before the delay, so heard() shows that a request arrived even if its
                // answer comes too late.
                ++m_heard;
                // Seven bytes are shorter than the 24-byte header of an EtherNet/IP encapsulation
                // message, so this cannot pass for an answer.
                const std::vector<std::uint8_t> garbage{0x63, 0x00, 0xFF, 0xFF, 1, 2, 3};
                auto stranger = *context;
                // Inverting a byte always changes it, so this otherwise well-formed answer can
                // never match the request, and Stranger must not be listed.
                stranger[0] ^= 0xFF;
                send(from, garbage);
                send(from, list_identity_answer(device_identity(4, "Stranger"), stranger));
                // Sleeping in steps of 10 ms lets the destructor cut a long delay short instead of
                // waiting it out.
                for (auto waited = 0ms; waited < delay && !m_stop; waited += 10ms)
                    std::this_thread::sleep_for(10ms);
                send(from, list_identity_answer(device_identity(4, "Odd"), *context));
            }
        });
    }
    ~OddDevice()
    {
        // The order matters: the flag ends the loop, join waits for the thread, and only then are
        // the sockets closed that it was using.
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
        ::close(m_send);
    }
    // The constructor does not report a failed bind, so a test has to ask here before it starts a
    // search.
    bool ready() const { return m_listen >= 0 && m_send >= 0; }
    int heard() const { return m_heard; }

private:
    void send(const sockaddr_in& to, const std::vector<std::uint8_t>& bytes)
    {
        ::sendto(m_send, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    int m_listen;
    int m_send;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_heard{0};
    std::thread m_thread;
};

TEST_F(DiscoverCliOnLoopback, ABroadcastReachesBothSimulators)
{
    // The simulator reads the serial as hexadecimal with or without 0x: 1A2B is listed as
    // 0x00001A2B.
    testing::GatewaySimProcess first({"--bind", "127.0.0.2", "--serial", "1A2B"});
    testing::GatewaySimProcess second({"--bind", "127.0.0.3", "--product-name", "Hall B", "--serial", "0xC0FFEE"});
    ASSERT_TRUE(first.ready() && second.ready()) << first.output() << second.output();

    const auto r = cli({"--broadcast", "127.255.255.255", "--timeout", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sorted_lines(r.out),
        (std::vector<std::string>{
            "127.0.0.2\tGX4821 EtherNet/IP / Serial - Converter\t0x00001A2B\t65535\t12\t4821\t1.0",
            "127.0.0.3\tHall B\t0x00C0FFEE\t65535\t12\t4821\t1.0"}));
    EXPECT_EQ(r.err, "");

    // One of them alone, by its address.
    const auto one = cli({"--ip", "127.0.0.3", "--timeout", "1", "--json"});
    EXPECT_EQ(one.status, 0) << one.err;
    const auto list = nlohmann::json::parse(one.out);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["address"], "127.0.0.3");
    EXPECT_EQ(list[0]["socket_address"], "127.0.0.3");
    EXPECT_TRUE(first.printed("ListIdentity: answered"));
}

TEST_F(DiscoverCliOnLoopback, GarbageIsPassedOverAndALateAnswerStillCounts)
{
    testing::GatewaySimProcess sim({"--bind", "127.0.0.2"});
    ASSERT_TRUE(sim.ready()) << sim.output();
    OddDevice odd(300ms);
    ASSERT_TRUE(odd.ready());

    const auto r = cli({"--broadcast", "127.255.255.255", "--timeout", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sorted_lines(r.out),
        (std::vector<std::string>{
            "127.0.0.2\tGX4821 EtherNet/IP / Serial - Converter\t0x00004821\t65535\t12\t4821\t1.0",
            "127.0.0.4\tOdd\t0x00000004\t291\t12\t4821\t2.7"}));
    // One request was enough: the answer sent 300 ms later was accepted within the 2 s wait
    // without asking again.
    EXPECT_EQ(odd.heard(), 1);
}

TEST_F(DiscoverCliOnLoopback, AnAnswerAfterTheWaitIsNotListed)
{
    OddDevice odd(2500ms);
    ASSERT_TRUE(odd.ready());
    const auto r = cli({"--broadcast", "127.255.255.255", "--timeout", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "No device answered within 1 s.\n");
    // The device did hear the request, so the empty result comes from the wait of 1 s ending
    // before the delay of 2.5 s, and the two bad datagrams did not count as answers.
    EXPECT_EQ(odd.heard(), 1);
}

TEST_F(DiscoverCliOnLoopback, TheDefaultSearchCoversEveryNetworkOfTheComputer)
{
    if (!testing::add_private_lan())
        GTEST_SKIP() << "needs veth interfaces and the ip command";
    testing::GatewaySimProcess first({"--bind", "10.77.0.2", "--product-name", "Hall A"});
    testing::GatewaySimProcess second({"--bind", "10.77.0.3"});
    ASSERT_TRUE(first.ready() && second.ready()) << first.output() << second.output();
    // A device that takes the limited broadcast alone, as one set up for another network does.
    OddDevice foreign(0ms, "255.255.255.255", "10.77.0.4");
    ASSERT_TRUE(foreign.ready());

    const auto r = cli({"--timeout", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The third line can come only from the limited broadcast, since that device listens on no
    // other address.
    EXPECT_EQ(sorted_lines(r.out),
        (std::vector<std::string>{"10.77.0.2\tHall A\t0x00004821\t65535\t12\t4821\t1.0",
            "10.77.0.3\tGX4821 EtherNet/IP / Serial - Converter\t0x00004821\t65535\t12\t4821\t1.0",
            "10.77.0.4\tOdd\t0x00000004\t291\t12\t4821\t2.7"}));
    EXPECT_EQ(r.err, "");
    // The limited broadcast leaves from more than one interface if there are several, so the
    // number of copies heard is not fixed.
    EXPECT_GE(foreign.heard(), 1);
}

TEST_F(DiscoverCliOnLoopback, UnusableNetworksAreNamed)
{
    // The namespace holds only its loopback, which has no broadcast address.
    const auto none = cli({"--timeout", "1"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err,
        "No network of this computer has a broadcast address, so the search could not be sent anywhere.\n");

    const auto unreachable = cli({"--broadcast", "10.0.0.255", "--timeout", "1"});
    EXPECT_EQ(unreachable.status, 1);
    // The reason after the colon depends on the system, so only the text before it is compared.
    EXPECT_EQ(unreachable.err.rfind("The search could not be sent to 10.0.0.255: ", 0), 0u) << unreachable.err;
}

TEST_F(DiscoverCliOnLoopback, TheSimulatorNamesAPortItCannotHave)
{
    // Another program holds the ListIdentity port on every address.
    const int holder = udp_socket("0.0.0.0", false);
    ASSERT_GE(holder, 0);
    testing::GatewaySimProcess sim({"--bind", "127.0.0.3"});
    EXPECT_EQ(sim.exit_status(), 1);
    EXPECT_NE(sim.output().find("UDP port 44818 cannot be opened (in use by another program)"), std::string::npos)
        << sim.output();
    ::close(holder);
}

} // namespace
} // namespace trelmar
