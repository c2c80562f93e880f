// The device address the Advanced Functions window starts from.
#pragma once

#include <filesystem>
#include <string>

namespace trelmar::service {

inline constexpr const char* kDefaultDeviceAddress = "192.168.0.5";

// The four PROFINET_IP1 to PROFINET_IP4 texts of the communication document joined with dots
// as they stand, each missing one by its octet of the default address; the default address
// when there is no such document.
std::string device_address_of(const std::filesystem::path& pargen_file);

} // namespace trelmar::service
