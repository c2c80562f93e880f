// The Modbus master port over libmodbus: Modbus TCP, and RTU on a serial device.
#pragma once

#include "core/ports/modbus_master.h"

namespace trelmar {

class LibModbusMaster : public ModbusMaster
{
public:
    std::unique_ptr<ModbusLink> open_tcp(const std::string& address, int port, std::chrono::milliseconds timeout,
        std::string& error, bool& timed_out) override;
    std::unique_ptr<ModbusLink> open_serial(const ModbusSerialLine& line, std::chrono::milliseconds timeout,
        std::string& error) override;
    // The device files of on-board ports, USB adapters and modems (ttyS*, ttyUSB*, ttyACM*).
    std::vector<std::string> serial_ports() override;
};

} // namespace trelmar
