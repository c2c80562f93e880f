// The fixed lists of the Set Communication window. The document stores the position of the
// chosen item, never the item itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trelmar {

const std::vector<std::string>& serial_line_items();
const std::vector<std::string>& serial_baud_items();
const std::vector<std::string>& serial_parity_items();
const std::vector<std::string>& serial_data_bits_items();

// The family's field-bus boxes, hidden in this product.
const std::vector<std::string>& can_baud_items();
// The CAN box's list: the same with 62.5K.
const std::vector<std::string>& can_baud_items_with_62k5();
const std::vector<std::string>& devicenet_baud_items();
// One item, shown disabled: the slave takes the master's rate.
const std::vector<std::string>& profibus_baud_items();

// A serial baud-rate position in bit/s; a position outside the list gives 9600.
std::uint32_t baud_from_index(int index);

} // namespace trelmar
