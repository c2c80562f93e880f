/*
 * Runs the command that writes a project's GSD file and compares the result with gsd_text for the
 * same pair of input and output sizes. The first test is one long sequence on a single home: the
 * sizes set in one step remain in force for the next, and station.gsd from the first success
 * serves as the old file that later refusals must leave alone. The second test collects wrong
 * arguments, missing projects and a folder in the file's place.
 */
#include "core/descriptors/gsd_file.h"

#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::TempHome;

// Plant1 is created last and is therefore the open project; Plant2 is reached through --project.
// The steps build on each other, so they cannot be reordered freely.
TEST(GsdCli, WritesTheFileOfTheProjectsDataSizes)
{
    TempHome home;
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant2"}).status, 0);
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant1"}).status, 0); // the open one
    const auto out = home / "out";
    std::filesystem::create_directories(out);

    // Without ParGen.xml: the window's message, nothing written.
    auto r = run_cli(home.path(), {"gsd", "write", (out / "station").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error! Please set the Set Communication Parameter before to create the GSD file\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(out / "station.gsd"));

    // The output size is given in hexadecimal on purpose: 0x0A must arrive as 10 in the expected
    // text. The file name has no ending here, and the command adds .gsd to it.
    ASSERT_EQ(run_cli(home.path(), {"comm", "set", "EtherNetIP_NB_Input=65", "EtherNetIP_NB_Output=0x0A"}).status, 0);
    r = run_cli(home.path(), {"gsd", "write", (out / "station").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (out / "station.gsd").string() + "\n");
    EXPECT_EQ(home.read("out/station.gsd"), gsd_text({65, 10}));

    // An existing file is replaced without a question; a name ending in .GSD is kept.
    home.write("out/Other.GSD", "old");
    // Written straight into Plant2's folder, since the comm set calls here go to the open project
    // and Plant1 has to keep 65 and 10.
    home.write("PROJECTS/Plant2/ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>496</EtherNetIP_NB_Output></Par_Gen>");
    r = run_cli(home.path(), {"gsd", "write", "--project", "Plant2", (out / "Other.GSD").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(home.read("out/Other.GSD"), gsd_text({496, 496}));
    EXPECT_EQ(home.read("out/station.gsd"), gsd_text({65, 10})) << "--project does not change the open project";

    // Sizes no GSD file can describe: said, nothing written.
    ASSERT_EQ(run_cli(home.path(), {"comm", "set", "EtherNetIP_NB_Input=20000"}).status, 0);
    // The output size is still 10 from the earlier step. 20000 input bytes in modules of 64 fill
    // 312 and need one more for the rest, 313 in all; the 10 output bytes need 1, which gives 314
    // against the limit of 255.
    r = run_cli(home.path(), {"gsd", "write", (out / "station.gsd").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
        "The EtherNet/IP data of 20000 input and 10 output bytes needs 314 modules of up to 64 bytes, "
        "but a GSD file can number at most 255. No file was written.\n");
    EXPECT_EQ(home.read("out/station.gsd"), gsd_text({65, 10}));

    // A count it cannot read: the key named, nothing written.
    home.write("PROJECTS/Plant1/ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>8</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>5 </EtherNetIP_NB_Output></Par_Gen>");
    // The new document also clears the 20000 from the step before, so the size limit cannot be
    // what refuses this run. The input count 8 is good, and the blank after the 5 is enough to
    // reject the output count, which the message quotes with the blank in it.
    r = run_cli(home.path(), {"gsd", "write", (out / "station.gsd").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
        "EtherNetIP_NB_Output in ParGen.xml is \"5 \", which is not a byte count, so the GSD file was not "
        "written.\n");
    EXPECT_EQ(home.read("out/station.gsd"), gsd_text({65, 10}));
}

TEST(GsdCli, RefusedUsesAndPlaces)
{
    TempHome home;
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"gsd", "write", "x.gsd"}, "Error! Project not Valid\n"},
        {{"gsd", "write", "x.gsd", "--project", "Nowhere"}, "Error! Project not Valid\n"},
        {{"gsd"}, "usage: trelmar-cli gsd write FILE [--project NAME]\n"},
        {{"gsd", "read", "x.gsd"}, "usage: trelmar-cli gsd write FILE [--project NAME]\n"},
    };
    // No project exists yet, so a well-formed command without --project fails for want of an open
    // one. The usage errors appear in the same state, which shows that wrong words are reported as
    // such and not as a missing project.
    for (const auto& c : cases) {
        const auto r = run_cli(home.path(), c.args);
        EXPECT_EQ(r.status, 1) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
    }

    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant1"}).status, 0);
    // With a project open and its parameters saved, the number of file names is the one thing left
    // to refuse in the loop below: none in the first case, two in the second.
    ASSERT_EQ(run_cli(home.path(), {"comm", "set", "EtherNetIP_IP1=10"}).status, 0);
    for (const auto& args :
        {std::vector<std::string>{"gsd", "write"}, std::vector<std::string>{"gsd", "write", "a.gsd", "b.gsd"}}) {
        const auto r = run_cli(home.path(), args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "usage: trelmar-cli gsd write FILE [--project NAME]\n");
    }
    // A folder in the file's place is never replaced.
    std::filesystem::create_directories(home / "taken.gsd");
    // The wording of this error is left open; what counts is that there is one and that the folder
    // is still a folder.
    const auto r = run_cli(home.path(), {"gsd", "write", (home / "taken.gsd").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err, "");
    EXPECT_TRUE(std::filesystem::is_directory(home / "taken.gsd"));
}

} // namespace
} // namespace trelmar
