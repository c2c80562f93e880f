#include "platform/libmodbus_master.h"

#include <modbus/modbus.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cstdint>

namespace trelmar {

namespace {

void set_timeout(modbus_t* ctx, std::chrono::milliseconds timeout)
{
    const auto ms = timeout.count();
    modbus_set_response_timeout(ctx, static_cast<uint32_t>(ms / 1000), static_cast<uint32_t>(ms % 1000) * 1000);
}

class LibModbusLink : public ModbusLink
{
public:
    LibModbusLink(modbus_t* ctx, bool tcp)
        : m_ctx(ctx)
        , m_tcp(tcp)
    {
    }
    ~LibModbusLink() override
    {
        modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    LibModbusLink(const LibModbusLink&) = delete;
    LibModbusLink& operator=(const LibModbusLink&) = delete;

    ModbusReply read(int function, int unit, int address, int count) override
    {
        ModbusReply reply;
        // A late answer to the last request would be taken for the next one's.
        if (m_unsettled && !settle()) {
            reply.status = ModbusReply::Status::bad_answer;
            reply.error = modbus_strerror(errno);
            return reply;
        }
        if (modbus_set_slave(m_ctx, unit) != 0 || count < 1 || count > MODBUS_MAX_READ_BITS) {
            reply.status = ModbusReply::Status::bad_answer;
            reply.error = modbus_strerror(EINVAL);
            return reply;
        }
        int rc = -1;
        if (function == 1 || function == 2) {
            uint8_t bits[MODBUS_MAX_READ_BITS];
            rc = function == 1 ? modbus_read_bits(m_ctx, address, count, bits)
                               : modbus_read_input_bits(m_ctx, address, count, bits);
            if (rc > 0)
                reply.values.assign(bits, bits + rc);
        } else if (function == 3 || function == 4) {
            if (count > MODBUS_MAX_READ_REGISTERS) {
                reply.status = ModbusReply::Status::bad_answer;
                reply.error = modbus_strerror(EINVAL);
                return reply;
            }
            uint16_t regs[MODBUS_MAX_READ_REGISTERS];
            rc = function == 3 ? modbus_read_registers(m_ctx, address, count, regs)
                               : modbus_read_input_registers(m_ctx, address, count, regs);
            if (rc > 0)
                reply.values.assign(regs, regs + rc);
        } else {
            reply.status = ModbusReply::Status::bad_answer;
            reply.error = modbus_strerror(EINVAL);
            return reply;
        }
        if (rc == count) {
            reply.status = ModbusReply::Status::answered;
            return reply;
        }
        const int e = errno;
        reply.values.clear();
        if (rc >= 0) {
            reply.status = ModbusReply::Status::bad_answer;
            reply.error = modbus_strerror(EMBBADDATA);
        } else if (e > MODBUS_ENOBASE && e <= EMBXGTAR) {
            reply.status = ModbusReply::Status::exception;
            reply.exception_code = e - MODBUS_ENOBASE;
        } else if (e == ETIMEDOUT) {
            reply.status = ModbusReply::Status::no_answer;
            m_unsettled = true;
        } else {
            reply.status = ModbusReply::Status::bad_answer;
            reply.error = modbus_strerror(e);
            m_unsettled = true;
        }
        return reply;
    }

private:
    bool settle()
    {
        m_unsettled = false;
        if (!m_tcp)
            return modbus_flush(m_ctx) >= 0;
        modbus_close(m_ctx);
        return modbus_connect(m_ctx) == 0;
    }

    modbus_t* m_ctx;
    bool m_tcp;
    bool m_unsettled = false;
};

} // namespace

std::unique_ptr<ModbusLink> LibModbusMaster::open_tcp(const std::string& address, int port,
    std::chrono::milliseconds timeout, std::string& error, bool& timed_out)
{
    timed_out = false;
    modbus_t* ctx = modbus_new_tcp(address.c_str(), port);
    if (!ctx) {
        error = modbus_strerror(errno);
        return nullptr;
    }
    set_timeout(ctx, timeout);
    if (modbus_connect(ctx) != 0) {
        const int e = errno;
        timed_out = e == ETIMEDOUT || e == EINPROGRESS;
        error = modbus_strerror(e);
        modbus_free(ctx);
        return nullptr;
    }
    return std::make_unique<LibModbusLink>(ctx, true);
}

std::unique_ptr<ModbusLink> LibModbusMaster::open_serial(const ModbusSerialLine& line,
    std::chrono::milliseconds timeout, std::string& error)
{
    modbus_t* ctx = modbus_new_rtu(line.device.c_str(), line.baud, line.parity, line.data_bits, line.stop_bits);
    if (!ctx) {
        error = line.device + ": " + modbus_strerror(errno);
        return nullptr;
    }
    set_timeout(ctx, timeout);
    if (modbus_connect(ctx) != 0) {
        error = line.device + ": " + modbus_strerror(errno);
        modbus_free(ctx);
        return nullptr;
    }
    return std::make_unique<LibModbusLink>(ctx, false);
}

std::vector<std::string> LibModbusMaster::serial_ports()
{
    std::vector<std::string> ports;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM"})
            if (name.rfind(prefix, 0) == 0 && name.size() > std::char_traits<char>::length(prefix)
                && entry.is_character_file(ec))
                ports.push_back(entry.path().string());
    }
    // USB adapters first: they are what a slave line is usually on.
    const auto rank = [](const std::string& p) { return p.find("ttyS") != std::string::npos ? 1 : 0; };
    std::sort(ports.begin(), ports.end(), [&](const std::string& a, const std::string& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        if (a.size() != b.size())
            return a.size() < b.size();
        return a < b;
    });
    return ports;
}

} // namespace trelmar
