/*
 * Feeds the same texts to three readers of a dotted IPv4 address and pins down where they differ,
 * then checks the single-octet test and the conversion to bytes. In the table the readers get
 * stricter from left to right: whatever the network form takes, the table cell takes too, and
 * whatever the cell takes, Valid_IP takes as well. Loosening or tightening one of them therefore
 * shows up as a changed row.
 */
#include "core/app/ipv4_address.h"

#include <gtest/gtest.h>

#include <vector>

namespace trelmar {
namespace {

using Octets = std::array<std::string, 4>;

// Every variant against the same inputs, so that a difference between two places an address is
// typed shows as a difference in one row.
TEST(Ipv4Address, EachVariantTakesWhatItsPlaceAccepts)
{
    struct Case
    {
        std::string text;
        std::optional<Octets> valid_ip;     // Update Device's parts, trimmed
        bool table_cell;                    // Check_IP_Address says it is an address
        std::optional<std::string> network; // dotted_ipv4
    };
    const std::vector<Case> cases = {
        {"192.168.2.205", Octets{"192", "168", "2", "205"}, true, "192.168.2.205"},
        {"0.0.0.0", Octets{"0", "0", "0", "0"}, true, "0.0.0.0"},
        {"255.255.255.255", Octets{"255", "255", "255", "255"}, true, "255.255.255.255"},
        {"010.001.0.255", Octets{"010", "001", "0", "255"}, true, "10.1.0.255"},
        // Only the network's form limits the digits.
        {"1.2.3.0004", Octets{"1", "2", "3", "0004"}, true, std::nullopt},
        {"1.2.3.-0", Octets{"1", "2", "3", "-0"}, true, std::nullopt},
        // Blanks count only where the remembered address is read.
        {" 10 . 0 . 0 . 7 ", Octets{"10", "0", "0", "7"}, false, std::nullopt},
        {" 192.168.1.1", Octets{"192", "168", "1", "1"}, false, std::nullopt},
        {"192.168.1.1 ", Octets{"192", "168", "1", "1"}, false, std::nullopt},
        {"192.168.1.256", std::nullopt, false, std::nullopt},
        {"256.1.1.1", std::nullopt, false, std::nullopt},
        {"1.2.3.-1", std::nullopt, false, std::nullopt},
        {"1.2.3.+1", std::nullopt, false, std::nullopt},
        {"+10.0.0.7", std::nullopt, false, std::nullopt},
        {"192.168.1", std::nullopt, false, std::nullopt},
        {"192.168.1.", std::nullopt, false, std::nullopt},
        {"192.168..1", std::nullopt, false, std::nullopt},
        {"192.168.1.1.5", std::nullopt, false, std::nullopt},
        {"...", std::nullopt, false, std::nullopt},
        {"1,2,3,4", std::nullopt, false, std::nullopt},
        {"a.b.c.d", std::nullopt, false, std::nullopt},
        {"gateway.local", std::nullopt, false, std::nullopt},
        {"", std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE('"' + c.text + '"');
        // Placeholder text that no address can produce, so a refused input is also shown to leave
        // the caller's octets untouched.
        Octets octets = {"keep", "keep", "keep", "keep"};
        EXPECT_EQ(Valid_IP(c.text, octets), c.valid_ip.has_value());
        EXPECT_EQ(octets, c.valid_ip.value_or(Octets{"keep", "keep", "keep", "keep"}));
        // Negated because Check_IP_Address returns true for text that is not an address, the
        // reverse of Valid_IP.
        EXPECT_EQ(Check_IP_Address(c.text), !c.table_cell);
        EXPECT_EQ(dotted_ipv4(c.text), c.network);
    }
}

TEST(Ipv4Address, OneOctetAsABoxHoldsIt)
{
    // The value decides, not the spelling: 007 is 7 and -0 is 0, so both pass, while -1 and 256
    // are out of range. Blanks are refused here, although Valid_IP trims them around each part.
    const std::pair<const char*, bool> cases[] = {{"0", true}, {"255", true}, {"007", true}, {"-0", true},
        {"256", false}, {"-1", false}, {"+1", false}, {" 1", false}, {"1 ", false}, {"", false}, {"1.", false},
        {"0x10", false}};
    for (const auto& [part, ok] : cases)
        EXPECT_EQ(octet_ok(part), ok) << '"' << part << '"';
}

TEST(Ipv4Address, TheNetworkFormAsBytes)
{
    // The bytes keep the written order, first octet first, and 255 shows that the top value fits.
    EXPECT_EQ(ipv4_bytes("10.1.0.255"), (std::array<std::uint8_t, 4>{10, 1, 0, 255}));
}

} // namespace
} // namespace trelmar
