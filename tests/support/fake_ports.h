// Stand-ins for the outside world, for tests that must not depend on it.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/http_client.h"
#include "core/ports/modbus_master.h"
#include "core/ports/network_interfaces.h"
#include "core/ports/pinger.h"
#include "core/ports/ports.h"
#include "core/ports/process_launcher.h"
#include "core/ports/text_normalizer.h"
#include "core/ports/udp_endpoint.h"
#include "core/ports/wall_clock.h"
#include "support/fake_prompt.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace trelmar::testing {

class FakeLauncher : public ProcessLauncher
{
public:
    Result run_and_wait(const std::string& program, const std::vector<std::string>& args, bool,
        std::chrono::milliseconds limit, const Tick& tick, const Options& options) override
    {
        started.push_back(program);
        last_args = args;
        last_limit = limit;
        last_options = options;
        for (const auto elapsed : ticks)
            if (tick)
                tick(elapsed);
        return result;
    }
    std::vector<std::string> started;
    std::vector<std::string> last_args;
    std::chrono::milliseconds last_limit{0};
    Options last_options;
    // Handed to the caller's tick in turn, as if that much time had passed.
    std::vector<std::chrono::milliseconds> ticks;
    Result result{Outcome::Finished, 0, {}};
};

// Time stands still unless a test or the pinger below moves it.
class FakeClock : public Clock
{
public:
    std::chrono::milliseconds now() const override { return t; }
    std::chrono::milliseconds t{123456};
};

class FakeWallClock : public WallClock
{
public:
    LocalDateTime now() const override { return at; }
    LocalDateTime utc_now() const override { return utc; }
    LocalDateTime at{2024, 7, 3, 13, 7, 0};
    LocalDateTime utc{2024, 7, 3, 11, 7, 0};
};

// Answers from a script. Given a clock, it spends the time a real echo would: a reply comes
// back at once, silence costs the whole reply wait.
class FakePinger : public Pinger
{
public:
    explicit FakePinger(FakeClock* clock = nullptr)
        : clock(clock)
    {
    }
    Reply echo(const std::string& address, std::chrono::milliseconds timeout) override
    {
        addresses.push_back(address);
        const Reply r = replies.empty() ? fallback : replies.front();
        if (!replies.empty())
            replies.pop_front();
        if (clock)
            clock->t += r == Reply::NoAnswer ? timeout : std::chrono::milliseconds(1);
        return r;
    }
    std::deque<Reply> replies;
    Reply fallback = Reply::NoAnswer;
    std::vector<std::string> addresses;
    // Without one, time stands still and a silent device is never given up.
    FakeClock* clock;
};

class FakeHttp : public HttpClient
{
public:
    Response get(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
        std::chrono::milliseconds, std::size_t) override
    {
        urls.push_back(url);
        last_headers = headers;
        return response;
    }
    Response response;
    std::vector<std::string> urls;
    std::vector<std::pair<std::string, std::string>> last_headers;
};

// The service port with its device played by the test: what is sent is recorded and may be
// answered by device; datagrams wait in incoming until a receiver or next_datagram takes them.
// Given a clock, a wait that finds nothing spends its whole timeout.
class FakeUdpEndpoint : public UdpEndpoint
{
public:
    explicit FakeUdpEndpoint(FakeClock* clock = nullptr)
        : clock(clock)
    {
    }

    Opened open(std::uint16_t port, const std::string& local_address, std::string& error) override
    {
        ++opens;
        if (open_result != Opened::Yes) {
            error = open_error;
            return open_result;
        }
        // Port 0 asks the system for one.
        bound_port = port != 0 ? port : kEphemeralPort;
        bound_address = local_address;
        return Opened::Yes;
    }
    void close() override
    {
        bound_port = 0;
        bound_address.clear();
    }
    bool is_open() const override { return bound_port != 0; }
    bool send(const std::string& address, std::uint16_t port, const std::vector<std::uint8_t>& bytes,
        std::string& error) override
    {
        const auto refused = send_errors_to.find(address);
        if (!is_open() || !send_error.empty() || refused != send_errors_to.end()) {
            error = !is_open() ? "not open" : refused != send_errors_to.end() ? refused->second : send_error;
            return false;
        }
        sent.push_back({address, port, bytes, m_from});
        if (device)
            for (auto& d : device(address, bytes))
                arrive(std::move(d));
        return true;
    }
    bool send_from(const std::string& local_address, const std::string& address, std::uint16_t port,
        const std::vector<std::uint8_t>& bytes, std::string& error) override
    {
        m_from = local_address;
        const bool ok = send(address, port, bytes, error);
        m_from.clear();
        return ok;
    }
    void set_receiver(Receiver r) override
    {
        receiver = std::move(r);
        deliver();
    }
    std::optional<Datagram> next_datagram(std::chrono::milliseconds timeout) override
    {
        if (incoming.empty()) {
            if (clock)
                clock->t += timeout;
            return std::nullopt;
        }
        auto d = incoming.front();
        incoming.pop_front();
        return d;
    }
    Resolved source_for(const std::string& address) override
    {
        if (!route_error.empty())
            return {{}, route_error};
        return {address.rfind("127.", 0) == 0 ? "127.0.0.1" : source, {}};
    }
    Resolved resolve(const std::string& host) override
    {
        looked_up.push_back(host);
        const auto it = hosts.find(host);
        return it != hosts.end() ? Resolved{it->second, {}} : Resolved{{}, "Host not found"};
    }
    void resolve_async(const std::string& host, ResolvedHandler done) override
    {
        if (hold_lookups) {
            looked_up.push_back(host);
            held.push_back({host, std::move(done)});
            return;
        }
        done(resolve(host));
    }

    // A datagram arrives: handed to the receiver when there is one, else kept for next_datagram.
    void arrive(Datagram d)
    {
        incoming.push_back(std::move(d));
        deliver();
    }
    // Answers the oldest held lookup from hosts; false when none is held.
    bool answer_lookup()
    {
        if (held.empty())
            return false;
        auto [host, done] = std::move(held.front());
        held.pop_front();
        const auto it = hosts.find(host);
        done(it != hosts.end() ? Resolved{it->second, {}} : Resolved{{}, "Host not found"});
        return true;
    }

    struct Sent
    {
        std::string address;
        std::uint16_t port;
        std::vector<std::uint8_t> bytes;
        std::string from = {}; // the local address it was sent from; empty: the system's choice
    };
    std::vector<Sent> sent;
    std::deque<Datagram> incoming;
    Receiver receiver;
    std::function<std::vector<Datagram>(const std::string& address, const std::vector<std::uint8_t>& bytes)> device;
    std::map<std::string, std::string> hosts; // name -> dotted address
    std::vector<std::string> looked_up;
    bool hold_lookups = false;
    std::deque<std::pair<std::string, ResolvedHandler>> held;
    Opened open_result = Opened::Yes;
    std::string open_error;
    std::string send_error;
    std::map<std::string, std::string> send_errors_to; // address -> the reason its sends fail
    static constexpr std::uint16_t kEphemeralPort = 50123;
    std::uint16_t bound_port = 0;
    std::string bound_address;
    int opens = 0;
    // The local address every datagram leaves from (127.0.0.1 to loopback addresses), or, when
    // route_error says why, none.
    std::string source = "192.168.0.2";
    std::string route_error;
    FakeClock* clock;

private:
    std::string m_from;
    void deliver()
    {
        while (receiver && is_open() && !incoming.empty()) {
            auto d = incoming.front();
            incoming.pop_front();
            receiver(d);
        }
    }
};

// Slaves that answer as their function says; every request asked is recorded.
class FakeModbusMaster : public ModbusMaster
{
public:
    struct Request
    {
        std::string slave; // "ip:port", or the serial device
        int function, unit, address, count;
        friend bool operator==(const Request&, const Request&) = default;
    };
    using Answer = std::function<ModbusReply(int function, int unit, int address, int count)>;
    enum class Reach { open, refused, silent };
    struct Slave
    {
        Reach reach = Reach::open;
        Answer answer;
    };

    std::map<std::string, Slave> slaves; // by "ip:port" or device; a slave not listed refuses
    std::vector<ModbusSerialLine> lines_opened;
    std::vector<std::string> ports = {"/dev/ttyUSB0", "/dev/ttyS0"};

    std::vector<std::string> serial_ports() override { return ports; }

    std::vector<Request> requests() const
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_requests;
    }

    std::unique_ptr<ModbusLink> open_tcp(const std::string& address, int port, std::chrono::milliseconds,
        std::string& error, bool& timed_out) override
    {
        return open(address + ":" + std::to_string(port), error, &timed_out);
    }
    std::unique_ptr<ModbusLink> open_serial(const ModbusSerialLine& line, std::chrono::milliseconds,
        std::string& error) override
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            lines_opened.push_back(line);
        }
        return open(line.device, error, nullptr);
    }

private:
    class Link : public ModbusLink
    {
    public:
        Link(FakeModbusMaster& m, std::string slave, Answer answer)
            : m_master(m)
            , m_slave(std::move(slave))
            , m_answer(std::move(answer))
        {
        }
        ModbusReply read(int function, int unit, int address, int count) override
        {
            {
                const std::lock_guard<std::mutex> hold(m_master.m_lock);
                m_master.m_requests.push_back({m_slave, function, unit, address, count});
            }
            return m_answer(function, unit, address, count);
        }

    private:
        FakeModbusMaster& m_master;
        std::string m_slave;
        Answer m_answer;
    };

    std::unique_ptr<ModbusLink> open(const std::string& key, std::string& error, bool* timed_out)
    {
        const auto it = slaves.find(key);
        const Reach reach = it == slaves.end() ? Reach::refused : it->second.reach;
        if (reach == Reach::open)
            return std::make_unique<Link>(*this, key, it->second.answer);
        if (timed_out)
            *timed_out = reach == Reach::silent;
        error = reach == Reach::silent ? "Connection timed out" : "Connection refused";
        return nullptr;
    }

    mutable std::mutex m_lock;
    std::vector<Request> m_requests;
};

// The computer's networks as the test lays them out.
class FakeNetworkInterfaces : public NetworkInterfaces
{
public:
    std::vector<Network> networks() const override { return list; }
    std::vector<Network> list;
};

// Text as given: names compare byte for byte, letter case aside.
class FakeNormalizer : public TextNormalizer
{
public:
    std::string composed(const std::string& utf8) const override { return utf8; }
};

namespace detail {

template <class Port, class Own> Port& pick(Own& own)
{
    return own;
}

// The first of real that is a Port, else own.
template <class Port, class Own, class First, class... Rest> Port& pick(Own& own, First& first, Rest&... rest)
{
    if constexpr (std::is_convertible_v<First*, Port*>) {
        static_assert(!std::is_same_v<std::remove_const_t<First>, Own>, "the bundle holds this stand-in already");
        return first;
    } else {
        return pick<Port>(own, rest...);
    }
}

} // namespace detail

// One stand-in of each port, for every test that gives a program its ports. A new port is a
// member here and its place in view().
struct FakePorts
{
    FakePrompt prompt;
    FakeLauncher launcher;
    FakeClock clock;
    FakeWallClock wall_clock;
    FakePinger pinger{&clock};
    FakeHttp http;
    FakeNormalizer normalizer;
    FakeUdpEndpoint udp{&clock};
    FakeModbusMaster modbus;
    FakeNetworkInterfaces interfaces;

    // The ports as a program is given them: these stand-ins, but where one of real is such a
    // port (a real socket, a front end's own prompt), that one.
    template <class... Real> Ports view(Real&... real)
    {
        return {detail::pick<Prompt>(prompt, real...), detail::pick<ProcessLauncher>(launcher, real...),
            detail::pick<Pinger>(pinger, real...), detail::pick<HttpClient>(http, real...),
            detail::pick<const Clock>(clock, real...), detail::pick<const WallClock>(wall_clock, real...),
            detail::pick<const TextNormalizer>(normalizer, real...), detail::pick<UdpEndpoint>(udp, real...),
            detail::pick<ModbusMaster>(modbus, real...), detail::pick<const NetworkInterfaces>(interfaces, real...)};
    }
};

} // namespace trelmar::testing
