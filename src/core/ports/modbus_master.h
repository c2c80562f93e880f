// Reading a Modbus slave as its master: over TCP or a serial line (RTU), replaceable in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace trelmar {

struct ModbusReply
{
    enum class Status {
        answered,  // values hold the registers, or the bits as 0 and 1
        exception, // exception_code holds the slave's code
        no_answer, // nothing within the time-out
        bad_answer // an answer that is not one to this request; error says why
    };
    Status status = Status::no_answer;
    int exception_code = 0;
    std::vector<std::uint16_t> values;
    std::string error;
};

// One open connection or line. Used by one thread at a time.
class ModbusLink
{
public:
    virtual ~ModbusLink() = default;
    // function: 1 coils, 2 discrete inputs, 3 holding registers, 4 input registers. Nothing
    // else is ever sent: a test of the tables only reads.
    virtual ModbusReply read(int function, int unit, int address, int count) = 0;
};

struct ModbusSerialLine
{
    std::string device;
    int baud = 9600;
    char parity = 'N'; // 'N', 'O' or 'E'
    int data_bits = 8;
    int stop_bits = 1;
};

// Opens links; called from several threads at once, each link then stays on its thread.
class ModbusMaster
{
public:
    virtual ~ModbusMaster() = default;
    // nullptr with error set when the slave cannot be reached; timed_out tells a connection
    // that got no answer from one refused.
    virtual std::unique_ptr<ModbusLink> open_tcp(const std::string& address, int port,
        std::chrono::milliseconds timeout, std::string& error, bool& timed_out) = 0;
    virtual std::unique_ptr<ModbusLink> open_serial(const ModbusSerialLine& line, std::chrono::milliseconds timeout,
        std::string& error) = 0;
    // The serial ports the system has, to offer; the user may still name another.
    virtual std::vector<std::string> serial_ports() = 0;
};

} // namespace trelmar
