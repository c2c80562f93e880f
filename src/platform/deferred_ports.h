// The configurator's network ports and zip codec: each loads the port module when it is first
// used, so a start that uses none never maps the network library, libmodbus, libarchive and
// the libraries they bring.
#pragma once

#include "platform/port_module.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QLibrary;

namespace trelmar {

// The folders looked in: beside the program (a portable copy, the build) and the installed
// copy's private library folder.
std::vector<std::filesystem::path> port_module_folders(const std::filesystem::path& program_dir);

class PortModule
{
public:
    explicit PortModule(std::vector<std::filesystem::path> folders);
    ~PortModule();
    PortModule(const PortModule&) = delete;
    PortModule& operator=(const PortModule&) = delete;

    // Loads the module on the first call, from any thread; nullptr and the reason when it cannot
    // be loaded (tried once: every later call gives the same reason).
    const PortMakers* makers(std::string& error);
    bool loaded() const;

private:
    std::vector<std::filesystem::path> m_folders;
    mutable std::mutex m_mutex;
    bool m_tried = false;
    std::unique_ptr<QLibrary> m_library; // never unloaded: the ports it made may outlive it
    const PortMakers* m_makers = nullptr;
    std::string m_error;
};

// The real port is made on the first call that needs it, on the calling thread (the HTTP client
// and the UDP endpoint answer on the thread that made them).
class DeferredHttpClient : public HttpClient
{
public:
    explicit DeferredHttpClient(PortModule& module)
        : m_module(module)
    {
    }
    ~DeferredHttpClient() override;
    Response get(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body) override;
    void get_async(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body, Done done) override;

private:
    HttpClient* real(std::string& error);
    PortModule& m_module;
    std::unique_ptr<HttpClient> m_real;
};

class DeferredUdpEndpoint : public UdpEndpoint
{
public:
    explicit DeferredUdpEndpoint(PortModule& module)
        : m_module(module)
    {
    }
    ~DeferredUdpEndpoint() override;
    Opened open(std::uint16_t port, const std::string& local_address, std::string& error) override;
    Opened open_broadcast_listener(std::uint16_t port, const std::string& broadcast_address,
        std::string& error) override;
    void close() override;
    bool is_open() const override;
    bool send(const std::string& address, std::uint16_t port, const std::vector<std::uint8_t>& bytes,
        std::string& error) override;
    bool send_from(const std::string& local_address, const std::string& address, std::uint16_t port,
        const std::vector<std::uint8_t>& bytes, std::string& error) override;
    void set_receiver(Receiver receiver) override;
    std::optional<Datagram> next_datagram(std::chrono::milliseconds timeout) override;
    Resolved source_for(const std::string& address) override;
    Resolved resolve(const std::string& host) override;
    void resolve_async(const std::string& host, ResolvedHandler done) override;

private:
    UdpEndpoint* real(std::string& error);
    PortModule& m_module;
    std::unique_ptr<UdpEndpoint> m_real;
};

// Called from several threads at once, as the Modbus dry run does.
class DeferredModbusMaster : public ModbusMaster
{
public:
    explicit DeferredModbusMaster(PortModule& module)
        : m_module(module)
    {
    }
    ~DeferredModbusMaster() override;
    std::unique_ptr<ModbusLink> open_tcp(const std::string& address, int port, std::chrono::milliseconds timeout,
        std::string& error, bool& timed_out) override;
    std::unique_ptr<ModbusLink> open_serial(const ModbusSerialLine& line, std::chrono::milliseconds timeout,
        std::string& error) override;
    std::vector<std::string> serial_ports() override;

private:
    ModbusMaster* real(std::string& error);
    PortModule& m_module;
    std::mutex m_mutex;
    std::unique_ptr<ModbusMaster> m_real;
};

class DeferredNetworkInterfaces : public NetworkInterfaces
{
public:
    explicit DeferredNetworkInterfaces(PortModule& module)
        : m_module(module)
    {
    }
    ~DeferredNetworkInterfaces() override;
    // None when the module cannot be loaded (the reason goes to standard error).
    std::vector<Network> networks() const override;

private:
    PortModule& m_module;
    mutable std::mutex m_mutex;
    mutable std::unique_ptr<NetworkInterfaces> m_real;
};

class DeferredZipCodec : public ZipCodec
{
public:
    explicit DeferredZipCodec(PortModule& module)
        : m_module(module)
    {
    }
    ReadResult read(const std::filesystem::path& file, std::uint64_t unpacked_max, const Check& check,
        const Take& take) const override;
    bool write(const Files& files, std::time_t mtime, std::string& bytes, std::string& error) const override;
    std::string sha256_hex(std::string_view data, std::string& error) const override;

private:
    const ZipCodec* real(std::string& error) const;
    PortModule& m_module;
};

} // namespace trelmar
