/*
 * Keeps each list as a function-local static, built on the first call and shared afterwards, so
 * the returned references stay valid while the program runs. Documents store serial positions, so
 * inserting or reordering serial items would change what saved files mean.
 */
#include "core/comm/pargen_lists.h"

#include "core/app/text_convert.h"

namespace trelmar {

const std::vector<std::string>& serial_line_items()
{
    static const std::vector<std::string> items = {"RS232", "RS485"};
    return items;
}

const std::vector<std::string>& serial_baud_items()
{
    static const std::vector<std::string> items = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    return items;
}

const std::vector<std::string>& serial_parity_items()
{
    static const std::vector<std::string> items = {"NONE", "ODD", "EVEN"};
    return items;
}

const std::vector<std::string>& serial_data_bits_items()
{
    static const std::vector<std::string> items = {"7 Bits", "8 Bits"};
    return items;
}

const std::vector<std::string>& can_baud_items()
{
    static const std::vector<std::string> items = {"10K", "20K", "50K", "125K", "250K", "500K", "800K", "1000K"};
    return items;
}

const std::vector<std::string>& can_baud_items_with_62k5()
{
    // 125K is at position 4 here but at 3 in the list without 62.5K, so a position must be read
    // with the list it was chosen from.
    static const std::vector<std::string> items = {"10K", "20K", "50K", "62.5K", "125K", "250K", "500K", "800K",
        "1000K"};
    return items;
}

const std::vector<std::string>& devicenet_baud_items()
{
    static const std::vector<std::string> items = {"125K", "250K", "500K"};
    return items;
}

const std::vector<std::string>& profibus_baud_items()
{
    static const std::vector<std::string> items = {"Auto Baudrate"};
    return items;
}

std::uint32_t baud_from_index(int index)
{
    const auto& items = serial_baud_items();
    if (index < 0 || index >= static_cast<int>(items.size()))
        return 9600;
    // Parses the item itself, so list and rate cannot drift apart: position 4 is "19200" and gives
    // 19200.
    return static_cast<std::uint32_t>(decimal_or(items[static_cast<size_t>(index)], 9600));
}

} // namespace trelmar
