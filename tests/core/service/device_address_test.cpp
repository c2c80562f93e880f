#include "core/service/device_address.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar::service {
namespace {

TEST(DeviceAddress, FromTheProfinetKeysEachFallingBackToItsOctet)
{
    testing::TempHome home;
    const struct
    {
        const char* what;
        const char* content; // nullptr: no document
        const char* address;
    } cases[] = {
        {"no document", nullptr, "192.168.0.5"},
        {"all four",
            "<ParGen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>1</PROFINET_IP2>"
            "<PROFINET_IP3>2</PROFINET_IP3><PROFINET_IP4>3</PROFINET_IP4></ParGen>",
            "10.1.2.3"},
        {"two missing", "<ParGen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP4>7</PROFINET_IP4></ParGen>", "10.168.0.7"},
        {"joined as they stand", "<ParGen><PROFINET_IP1> 300</PROFINET_IP1></ParGen>", " 300.168.0.5"},
        // This product keeps its address under other keys.
        {"this product's document", "<ParGen><EtherNetIP_IP1>10</EtherNetIP_IP1></ParGen>", "192.168.0.5"},
    };
    for (const auto& c : cases) {
        // The label doubles as the file name, so each case has a file of its own; the first case
        // names one that is not written.
        const auto file = home / (std::string(c.what) + ".xml");
        if (c.content)
            home.write(file.filename().string(), c.content);
        EXPECT_EQ(device_address_of(file), c.address) << c.what;
    }
    // An empty path gives the full default address too.
    EXPECT_EQ(device_address_of({}), "192.168.0.5") << "no project open";
}

} // namespace
} // namespace trelmar::service
