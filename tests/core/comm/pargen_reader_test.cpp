/*
 * Checks that ParGenReader leaves the fallback to its caller and reports malformed XML with file
 * and line.
 */
#include "core/comm/pargen_reader.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(ParGenReader, OtherReadersBringTheirOwnFallbacks)
{
    TempHome home;
    home.write("ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>120</EtherNetIP_NB_Input><EtherNetIP_NB_Output>12x</EtherNetIP_NB_Output>"
        "</Par_Gen>");
    const ParGenReader r(home / "ParGen.xml");
    EXPECT_EQ(r.integer("EtherNetIP_NB_Input", 500), 120);
    // "12x" is not a number as a whole, so the leading 12 is not used; the caller's fallback comes
    // back, 500 here and 0 in the next call.
    EXPECT_EQ(r.integer("EtherNetIP_NB_Output", 500), 500);
    EXPECT_EQ(r.integer("EtherNetIP_NB_Output", 0), 0);
    EXPECT_EQ(r.integer("Eth_NumByte_OUT", 496), 496);
    EXPECT_EQ(r.text("PROFINET_IP1", "192"), "192");
}

TEST(ParGenReader, MalformedFileIsReportedNotGuessed)
{
    TempHome home;
    home.write("ParGen.xml", "<Par_Gen>\n<EtherNetIP_IP1>10</EtherNetIP_IP2>\n</Par_Gen>");
    const ParGenReader r(home / "ParGen.xml");
    // Existing but not usable is what sets a damaged file apart from a missing one.
    EXPECT_TRUE(r.exists());
    EXPECT_FALSE(r.usable());
    EXPECT_NE(r.error().find("ParGen.xml"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("line 2"), std::string::npos) << r.error();
}

} // namespace
} // namespace trelmar
