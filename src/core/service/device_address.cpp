#include "core/service/device_address.h"

#include "core/comm/pargen_reader.h"

namespace trelmar::service {

std::string device_address_of(const std::filesystem::path& pargen_file)
{
    if (pargen_file.empty())
        return kDefaultDeviceAddress;
    const ParGenReader reader(pargen_file);
    if (!reader.exists())
        return kDefaultDeviceAddress;
    // The family's PROFINET gateways keep their address under these keys; documents of this
    // product have none of them and so give the default.
    return reader.text("PROFINET_IP1", "192") + "." + reader.text("PROFINET_IP2", "168") + "."
        + reader.text("PROFINET_IP3", "0") + "." + reader.text("PROFINET_IP4", "5");
}

} // namespace trelmar::service
