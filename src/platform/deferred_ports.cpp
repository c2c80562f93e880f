/*
 * Puts off loading the port module until a port is really used. Each wrapper forwards its calls to
 * a real object obtained through its real(), or inside networks(), which asks the shared
 * PortModule for the table of makers. PortModule searches its folders and loads the library once,
 * under a mutex, then keeps either the table or one error text. If that fails, the wrappers return
 * a failure or an empty result, with the reason wherever the call has a place for it. The Modbus
 * and interface wrappers lock while making their object; the HTTP and UDP ones do not and rely on
 * being used from one thread.
 */
#include "platform/deferred_ports.h"

#include <QLibrary>
#include <QTimer>
#include <QtGlobal>

#include <cstring>

namespace trelmar {

namespace fs = std::filesystem;

std::vector<fs::path> port_module_folders(const fs::path& program_dir)
{
    // The order is the search order, so a module beside the program wins over an installed one.
    // lexically_normal folds ".." by text alone, without touching the disk: a/bin joined with
    // ../lib becomes a/lib.
    return {program_dir, (program_dir / kPortModuleInstalledFolder).lexically_normal()};
}

PortModule::PortModule(std::vector<fs::path> folders)
    : m_folders(std::move(folders))
{
}

// Defined here because the header only declares QLibrary, and unique_ptr needs the full type to
// delete it. Destroying a QLibrary does not unload the library, so code of ports still alive stays
// mapped.
PortModule::~PortModule() = default;

bool PortModule::loaded() const
{
    // Only asks, never loads; the lock is needed because another thread may be inside makers().
    const std::lock_guard lock(m_mutex);
    return m_makers != nullptr;
}

const PortMakers* PortModule::makers(std::string& error)
{
    const std::lock_guard lock(m_mutex);
    if (!m_tried) {
        // Set before the attempt, so a failure also counts as the one try: a module put in place
        // later is not noticed by this object.
        m_tried = true;
        fs::path file;
        std::string places;
        for (const auto& folder : m_folders) {
            // With the error_code overload a folder that cannot be examined counts as not holding
            // the module, instead of throwing.
            std::error_code ec;
            if (fs::is_regular_file(folder / kPortModuleFile, ec)) {
                file = folder / kPortModuleFile;
                break;
            }
            // Collects the folders for the message: A and B, both without the file, give "A or B".
            places += (places.empty() ? "" : " or ") + folder.string();
        }
        if (file.empty()) {
            m_error = std::string(kPortModuleFile)
                + ", which holds the network, Modbus and archive functions, is missing: it is expected in " + places;
        } else {
            auto library = std::make_unique<QLibrary>(QString::fromStdString(file.string()));
            // A failed load and a missing entry symbol both end as a null entry, and so as null
            // makers below.
            const auto entry = library->load() ? reinterpret_cast<PortModuleEntry>(library->resolve(kPortModuleEntry))
                                               : nullptr;
            const PortMakers* makers = entry ? entry() : nullptr;
            if (!makers)
                m_error = file.string() + " cannot be loaded: " + library->errorString().toStdString();
            else if (makers->abi != kPortModuleAbi || std::strcmp(makers->build, kPortModuleBuild) != 0)
                m_error = file.string() + " belongs to another build (" + makers->build + "), not to this one ("
                    + kPortModuleBuild + ")";
            else {
                // Set only after every check has passed, so a non-null m_makers means a usable
                // table; it is not reset afterwards.
                m_makers = makers;
                m_library = std::move(library);
            }
        }
        // Logged once, inside the single try. This is also the only trace of the reason for
        // callers that drop the error text.
        if (!m_error.empty())
            qWarning("%s", m_error.c_str());
    }
    // On success the caller's string is left as it was.
    if (!m_makers)
        error = m_error;
    return m_makers;
}

DeferredHttpClient::~DeferredHttpClient() = default;

HttpClient* DeferredHttpClient::real(std::string& error)
{
    // After a failure m_real stays null, so the next call asks again and gets the stored reason
    // without another load.
    if (!m_real)
        if (const auto* makers = m_module.makers(error))
            m_real = makers->http();
    return m_real.get();
}

HttpClient::Response DeferredHttpClient::get(const std::string& url, const Headers& headers,
    std::chrono::milliseconds timeout, std::size_t max_body)
{
    Response failed;
    // The reason is written straight into the response that is returned on failure.
    if (auto* client = real(failed.error))
        return client->get(url, headers, timeout, max_body);
    return failed;
}

void DeferredHttpClient::get_async(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
    std::size_t max_body, Done done)
{
    Response failed;
    if (auto* client = real(failed.error))
        return client->get_async(url, headers, timeout, max_body, std::move(done));
    // The failure is delivered from the event loop, so done does not run before get_async has
    // returned. The calling thread needs a running event loop for it to arrive.
    QTimer::singleShot(0, [done = std::move(done), failed] { done(failed); });
}

DeferredUdpEndpoint::~DeferredUdpEndpoint() = default;

UdpEndpoint* DeferredUdpEndpoint::real(std::string& error)
{
    if (!m_real)
        if (const auto* makers = m_module.makers(error))
            m_real = makers->udp();
    return m_real.get();
}

UdpEndpoint::Opened DeferredUdpEndpoint::open(std::uint16_t port, const std::string& local_address, std::string& error)
{
    auto* endpoint = real(error);
    return endpoint ? endpoint->open(port, local_address, error) : Opened::Failed;
}

UdpEndpoint::Opened DeferredUdpEndpoint::open_broadcast_listener(std::uint16_t port,
    const std::string& broadcast_address, std::string& error)
{
    auto* endpoint = real(error);
    return endpoint ? endpoint->open_broadcast_listener(port, broadcast_address, error) : Opened::Failed;
}

void DeferredUdpEndpoint::close()
{
    // Uses m_real directly, not real(): closing an endpoint that was never made must not load the
    // module. is_open does the same and answers false.
    if (m_real)
        m_real->close();
}

bool DeferredUdpEndpoint::is_open() const
{
    return m_real && m_real->is_open();
}

bool DeferredUdpEndpoint::send(const std::string& address, std::uint16_t port, const std::vector<std::uint8_t>& bytes,
    std::string& error)
{
    auto* endpoint = real(error);
    return endpoint && endpoint->send(address, port, bytes, error);
}

bool DeferredUdpEndpoint::send_from(const std::string& local_address, const std::string& address, std::uint16_t port,
    const std::vector<std::uint8_t>& bytes, std::string& error)
{
    auto* endpoint = real(error);
    return endpoint && endpoint->send_from(local_address, address, port, bytes, error);
}

void DeferredUdpEndpoint::set_receiver(Receiver receiver)
{
    // Taking the receiver away from an endpoint never made needs no module.
    if (!receiver && !m_real)
        return;
    // This call cannot report an error, so the reason is dropped here; PortModule has already
    // logged it.
    std::string error;
    if (auto* endpoint = real(error))
        endpoint->set_receiver(std::move(receiver));
}

std::optional<UdpEndpoint::Datagram> DeferredUdpEndpoint::next_datagram(std::chrono::milliseconds timeout)
{
    std::string error;
    auto* endpoint = real(error);
    // Without the module this returns at once and does not wait out the timeout.
    return endpoint ? endpoint->next_datagram(timeout) : std::nullopt;
}

UdpEndpoint::Resolved DeferredUdpEndpoint::source_for(const std::string& address)
{
    Resolved failed;
    auto* endpoint = real(failed.error);
    return endpoint ? endpoint->source_for(address) : failed;
}

UdpEndpoint::Resolved DeferredUdpEndpoint::resolve(const std::string& host)
{
    Resolved failed;
    auto* endpoint = real(failed.error);
    return endpoint ? endpoint->resolve(host) : failed;
}

void DeferredUdpEndpoint::resolve_async(const std::string& host, ResolvedHandler done)
{
    Resolved failed;
    if (auto* endpoint = real(failed.error))
        return endpoint->resolve_async(host, std::move(done));
    QTimer::singleShot(0, [done = std::move(done), failed] { done(failed); });
}

DeferredModbusMaster::~DeferredModbusMaster() = default;

ModbusMaster* DeferredModbusMaster::real(std::string& error)
{
    // Guards only the making, so two threads cannot each create a master. The calls themselves run
    // outside the lock, which lets slow connections proceed side by side; the pointer stays valid
    // because m_real is not replaced.
    const std::lock_guard lock(m_mutex);
    if (!m_real)
        if (const auto* makers = m_module.makers(error))
            m_real = makers->modbus();
    return m_real.get();
}

std::unique_ptr<ModbusLink> DeferredModbusMaster::open_tcp(const std::string& address, int port,
    std::chrono::milliseconds timeout, std::string& error, bool& timed_out)
{
    // Cleared first, so a missing module is not mistaken for a device that did not answer in time.
    timed_out = false;
    auto* master = real(error);
    return master ? master->open_tcp(address, port, timeout, error, timed_out) : nullptr;
}

std::unique_ptr<ModbusLink> DeferredModbusMaster::open_serial(const ModbusSerialLine& line,
    std::chrono::milliseconds timeout, std::string& error)
{
    auto* master = real(error);
    return master ? master->open_serial(line, timeout, error) : nullptr;
}

std::vector<std::string> DeferredModbusMaster::serial_ports()
{
    std::string error;
    auto* master = real(error);
    return master ? master->serial_ports() : std::vector<std::string>{};
}

DeferredNetworkInterfaces::~DeferredNetworkInterfaces() = default;

std::vector<NetworkInterfaces::Network> DeferredNetworkInterfaces::networks() const
{
    {
        // The lock ends with this block, before networks() is called on the object. Reading m_real
        // afterwards is fine because it is not changed once set.
        const std::lock_guard lock(m_mutex);
        std::string error;
        if (!m_real)
            if (const auto* makers = m_module.makers(error))
                m_real = makers->interfaces();
    }
    // An empty list can therefore also mean that the module failed to load.
    return m_real ? m_real->networks() : std::vector<Network>{};
}

const ZipCodec* DeferredZipCodec::real(std::string& error) const
{
    const auto* makers = m_module.makers(error);
    // The codec belongs to the module and is only borrowed, so this wrapper has no object of its
    // own to make or lock.
    return makers ? &makers->zip() : nullptr;
}

ZipCodec::ReadResult DeferredZipCodec::read(const std::filesystem::path& file, std::uint64_t unpacked_max,
    const Check& check, const Take& take) const
{
    // A missing module is reported as an unreadable file, with the load error in why.
    ReadResult failed{ReadResult::Failure::unreadable, {}};
    const auto* codec = real(failed.why);
    return codec ? codec->read(file, unpacked_max, check, take) : failed;
}

bool DeferredZipCodec::write(const Files& files, std::time_t mtime, std::string& bytes, std::string& error) const
{
    const auto* codec = real(error);
    return codec && codec->write(files, mtime, bytes, error);
}

std::string DeferredZipCodec::sha256_hex(std::string_view data, std::string& error) const
{
    const auto* codec = real(error);
    // An empty result means failure, with the reason in error.
    return codec ? codec->sha256_hex(data, error) : std::string{};
}

} // namespace trelmar
