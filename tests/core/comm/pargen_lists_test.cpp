/*
 * Pins the item lists for serial, CAN, DeviceNet and PROFIBUS settings, and the lookup from a
 * serial baud position to its rate, against literal values.
 */
#include "core/comm/pargen_lists.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using Items = std::vector<std::string>;

// The document stores positions in these lists: a reordered list would change every project.
TEST(ParGenLists, PositionsAreTheDocumentsValues)
{
    EXPECT_EQ(serial_line_items(), (Items{"RS232", "RS485"}));
    EXPECT_EQ(serial_baud_items(), (Items{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    EXPECT_EQ(serial_parity_items(), (Items{"NONE", "ODD", "EVEN"}));
    EXPECT_EQ(serial_data_bits_items(), (Items{"7 Bits", "8 Bits"}));
    EXPECT_EQ(can_baud_items(), (Items{"10K", "20K", "50K", "125K", "250K", "500K", "800K", "1000K"}));
    // 62.5K sits at position 3 here, so 125K moves from 3 to 4: a position means nothing without
    // knowing which of the two CAN lists it indexes.
    EXPECT_EQ(can_baud_items_with_62k5(),
        (Items{"10K", "20K", "50K", "62.5K", "125K", "250K", "500K", "800K", "1000K"}));
    EXPECT_EQ(devicenet_baud_items(), (Items{"125K", "250K", "500K"}));
    EXPECT_EQ(profibus_baud_items(), (Items{"Auto Baudrate"}));
}

TEST(ParGenLists, BaudPositionToBitsPerSecond)
{
    // Positions 3, 4 and 7 match the serial baud list; 8, 1000 and -1 lie outside it and fall back
    // to 9600.
    const std::pair<int, std::uint32_t> cases[] = {{0, 1200}, {3, 9600}, {4, 19200}, {7, 115200}, {8, 9600}, {-1, 9600},
        {1000, 9600}};
    for (const auto& [index, rate] : cases)
        EXPECT_EQ(baud_from_index(index), rate) << index;
}

} // namespace
} // namespace trelmar
