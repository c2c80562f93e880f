#include "core/app/settings.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(Settings, FirstRunDefaultsAndRoundTrip)
{
    TempHome home;
    const Settings d = read_settings(home / "Trelmar.xml");
    EXPECT_EQ(d.Proj_Name, "");
    EXPECT_EQ(d.Last_IP, "192.168.2.205");
    EXPECT_EQ(d.Lang_Name, "English");
    EXPECT_FALSE(d.Enable_Internet || d.Enable_Update || d.Enable_Jump_Field_Tables || d.Double_Click_Auto_Size);
    ASSERT_TRUE(Save_Setting(home / "Trelmar.xml", d));
    EXPECT_EQ(home.read("Trelmar.xml"),
        "<Conf_Settings>\n"
        "  <lastproj>\n    <projectname></projectname>\n  </lastproj>\n"
        "  <lastipadd>\n    <ipaddress>192.168.2.205</ipaddress>\n  </lastipadd>\n"
        "  <lastlang>\n    <language>English</language>\n  </lastlang>\n"
        "  <lastinternet>\n    <enable_internet>0</enable_internet>\n    <enable_update>0</enable_update>\n"
        "    <enable_jump_field_tables>0</enable_jump_field_tables>\n"
        "    <Double_Click_Auto_Size>0</Double_Click_Auto_Size>\n  </lastinternet>\n"
        "</Conf_Settings>\n");

    Settings s;
    s.Proj_Name = "Plant <1> & \"2\"";
    s.Last_IP = "10.0.0.7";
    s.Lang_Name = "Deutsch";
    s.Enable_Internet = true;
    s.Double_Click_Auto_Size = true;
    ASSERT_TRUE(Save_Setting(home / "Trelmar.xml", s));
    const Settings r = read_settings(home / "Trelmar.xml");
    EXPECT_EQ(r.Proj_Name, s.Proj_Name);
    EXPECT_EQ(r.Last_IP, "10.0.0.7");
    EXPECT_EQ(r.Lang_Name, "Deutsch");
    EXPECT_TRUE(r.Enable_Internet);
    EXPECT_FALSE(r.Enable_Update);
    EXPECT_FALSE(r.Enable_Jump_Field_Tables);
    EXPECT_TRUE(r.Double_Click_Auto_Size);
}

TEST(Settings, EachItemFallsBackByItself)
{
    struct Case
    {
        const char* name;
        const char* xml;
        const char* proj;
        const char* ip;
        const char* lang;
        bool internet;
        bool update;
    };
    const Case cases[] = {
        {"declaration first", "<?xml version=\"1.0\"?><Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
            "", "192.168.2.205", "English", false, false},
        {"comment first", "<!-- c --><Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
            "", "192.168.2.205", "English", false, false},
        {"not well-formed", "<Conf_Settings><lastproj>", "", "192.168.2.205", "English", false, false},
        {"root name not compared", "<Other><lastlang><language>Italiano</language></lastlang></Other>", "",
            "192.168.2.205", "Italiano", false, false},
        {"only some items", "<C><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd><lastinternet><enable_internet>1</enable_internet><enable_update>true</enable_update></lastinternet></C>",
            "", "1.2.3.4", "English", true, false},
        {"element with children is missing", "<C><lastproj><projectname><x/></projectname></lastproj></C>", "",
            "192.168.2.205", "English", false, false},
        {"names are case-sensitive", "<C><LastProj><projectname>P</projectname></LastProj><lastinternet><Enable_Internet>1</Enable_Internet><enable_update>1</enable_update></lastinternet></C>",
            "", "192.168.2.205", "English", false, true},
    };
    for (const auto& c : cases) {
        TempHome home;
        home.write("Trelmar.xml", c.xml);
        const Settings s = read_settings(home / "Trelmar.xml");
        EXPECT_EQ(s.Proj_Name, c.proj) << c.name;
        EXPECT_EQ(s.Last_IP, c.ip) << c.name;
        EXPECT_EQ(s.Lang_Name, c.lang) << c.name;
        EXPECT_EQ(s.Enable_Internet, c.internet) << c.name;
        EXPECT_EQ(s.Enable_Update, c.update) << c.name;
    }
}

} // namespace
} // namespace trelmar
