#include "core/history/project_diff.h"

#include "core/lang/lang_table.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

std::string node_guard(const std::vector<std::string>& rows)
{
    std::string xml = "<Node_Guarding>";
    for (const auto& r : rows)
        xml += "<row " + r + "/>";
    return xml + "</Node_Guarding>";
}

TEST(ProjectDiff, SettingsKeyByKeyAndTablesRowByRow)
{
    TempHome home;
    const LangTable lang;
    home.write("old/ParGen.xml",
        "<Par_Gen><EtherNetIP_IP4>7</EtherNetIP_IP4><Serial_BAUDRATE>3</Serial_BAUDRATE></Par_Gen>");
    home.write("new/ParGen.xml",
        "<Par_Gen><EtherNetIP_IP4>8</EtherNetIP_IP4><Serial_BAUDRATE>3</Serial_BAUDRATE></Par_Gen>");
    home.write("old/Node_Guard.xml",
        node_guard({R"(NodeID="1" GuardTime="100" LifeTimeFactor="3" Mnemonic="pump")",
            R"(NodeID="2" GuardTime="100" LifeTimeFactor="3" Mnemonic="fan")"}));
    home.write("new/Node_Guard.xml",
        node_guard({R"(NodeID="1" GuardTime="250" LifeTimeFactor="3" Mnemonic="main pump")"}));
    // Only in the newer one: every row is new.
    home.write("new/ReStart.xml",
        R"(<Enable_ReStart_CANopen><row Enable_ReStart="Y" Mnemonic="a"/></Enable_ReStart_CANopen>)");

    const auto diff = diff_projects(home / "old", home / "new", lang);
    EXPECT_TRUE(diff.differs());
    const std::vector<std::string> expected = {
        "ParGen.xml",
        "  EtherNetIP_IP4: 7 -> 8",
        "Node_Guard.xml",
        "  row 1 changed: GuardTime: 100 -> 250, Mnemonic: pump -> main pump",
        "  row 2 removed: NodeID=2, GuardTime=100, LifeTimeFactor=3, Mnemonic=fan",
        "ReStart.xml",
        "  row 1 changed: Enable_ReStart: N -> Y, Mnemonic:  -> a",
    };
    EXPECT_EQ(diff.lines, expected);

    const auto back = diff_projects(home / "new", home / "old", lang);
    EXPECT_NE(std::find(back.lines.begin(), back.lines.end(),
                  "  row 2 added: NodeID=2, GuardTime=100, LifeTimeFactor=3, Mnemonic=fan"),
        back.lines.end());
}

TEST(ProjectDiff, SameDocumentsAndAbsentOnesDifferInNothing)
{
    TempHome home;
    const LangTable lang;
    const std::string rows = node_guard({R"(NodeID="1" GuardTime="100" LifeTimeFactor="3" Mnemonic="pump")"});
    home.write("a/Node_Guard.xml", rows);
    // The same rows written another way: the attributes' order and spacing are no difference.
    home.write("b/Node_Guard.xml",
        "<Node_Guarding>\n  <row Mnemonic=\"pump\" LifeTimeFactor=\"3\" GuardTime=\"100\" NodeID=\"1\" />\n</Node_Guarding>");
    // A missing communication document reads as the defaults.
    home.write("b/ParGen.xml", "<Par_Gen/>");
    EXPECT_EQ(diff_projects(home / "a", home / "b", lang).lines, std::vector<std::string>{});
    EXPECT_FALSE(diff_projects(home / "a", home / "a", lang).differs());
}

} // namespace
} // namespace trelmar
