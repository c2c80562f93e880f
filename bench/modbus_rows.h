// The rows the benchmarks fill the Modbus tables with, serial or TCP, read or write.
#pragma once

#include "core/tables/rule_table.h"

#include <string>
#include <utility>

namespace trelmar::bench {

// Row r used and valid, its cells varied by r; a column the table lacks is left out.
inline void fill_modbus_row(RuleTable& t, int r, std::string mnemonic)
{
    const auto set = [&t, r](const char* attribute, std::string value) {
        if (const int c = t.desc().column_of(attribute); c >= 0)
            t.set_cell(r, c, std::move(value));
    };
    set("IP_Address", "192.168.1." + std::to_string(r % 250 + 1));
    set("Port", "502");
    set("Slave_ID", std::to_string(r % 247 + 1));
    set("Type", r % 2 ? "Holding Register" : "Coil Status");
    set("Address", std::to_string(40000 + r));
    set("NPoint", "1");
    set("PollTime", "1000");
    set("MaxError", "3");
    set("Position", std::to_string(r % 490));
    set("Bit", std::to_string(r % 8));
    set("OnChange", "N");
    set("Mnemonic", std::move(mnemonic));
}

} // namespace trelmar::bench
