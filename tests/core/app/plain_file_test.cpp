// Documents are read only from a plain file of a document's size: anything else is refused
// with its reason, before it is parsed, and a pipe never makes a reader wait.
#include "support/temp_home.h"

#include "core/app/plain_file.h"
#include "core/app/settings.h"
#include "core/app/xml_read.h"
#include "core/comm/pargen_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;

// One path is given a different kind of entry for each case and then read with a limit of 16
// bytes. The limit is inclusive: 16 bytes are read, 17 are refused.
TEST(PlainFile, WhatStandsThereDecides)
{
    TempHome home;
    home.write("target.txt", "target");
    const auto file = home / "doc.xml";
    const struct
    {
        const char* name;
        std::function<void()> make;
        PlainFileRead outcome;
        // Expected content when the outcome is Read, the reason without its path prefix when it is
        // Refused, and empty for Missing.
        const char* data_or_reason;
    } cases[] = {
        {"nothing", [] {}, PlainFileRead::Missing, ""},
        {"plain file", [&] { home.write("doc.xml", "<a/>"); }, PlainFileRead::Read, "<a/>"},
        {"empty file", [&] { home.write("doc.xml", ""); }, PlainFileRead::Read, ""},
        {"exactly the limit", [&] { home.write("doc.xml", std::string(16, 'x')); }, PlainFileRead::Read,
            "xxxxxxxxxxxxxxxx"},
        {"one byte over", [&] { home.write("doc.xml", std::string(17, 'x')); }, PlainFileRead::Refused,
            "is too large for a document (more than 16 bytes)"},
        {"folder", [&] { fs::create_directory(file); }, PlainFileRead::Refused, "is a folder, not a file"},
        {"link to a plain file", [&] { fs::create_symlink(home / "target.txt", file); }, PlainFileRead::Refused,
            "is a link, not a file"},
        {"pipe without a writer", [&] { ::mkfifo(file.c_str(), 0600); }, PlainFileRead::Refused,
            "is a pipe, not a file"},
    };
    for (const auto& c : cases) {
        c.make();
        // Both outputs start out filled, so the checks below also prove that the call clears them:
        // data on a refusal, error on a read or a missing file.
        std::string data = "stale", error = "stale";
        EXPECT_EQ(read_plain_file(file, 16, data, error), c.outcome) << c.name;
        if (c.outcome == PlainFileRead::Refused) {
            EXPECT_EQ(error, file.string() + ": " + c.data_or_reason) << c.name;
            EXPECT_EQ(data, "") << c.name;
        } else {
            EXPECT_EQ(data, c.data_or_reason) << c.name;
            EXPECT_EQ(error, "") << c.name;
        }
        // The path must be free again before the next case makes its folder, link or pipe there.
        // Removing a link takes away the link and not its target, and removing nothing is no
        // error.
        fs::remove(file);
    }
    std::string data, error;
    // Making a device node needs special rights, so an existing one is used outside the table.
    EXPECT_EQ(read_plain_file("/dev/null", 16, data, error), PlainFileRead::Refused);
    EXPECT_EQ(error, "/dev/null: is a device, not a file");
}

// Every reader of a document goes through the same door.
TEST(PlainFile, DocumentReadersRefuseWhatIsNotADocument)
{
    static const char* const kDoc = "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>";
    const struct
    {
        const char* name;
        // Gets the path as an argument because each case is made twice, once as ParGen.xml and
        // once as Trelmar.xml.
        std::function<void(const TempHome&, const fs::path&)> make;
        const char* reason;
    } cases[] = {
        // Sparse: the cap must refuse it by its size, without reading 50 MB.
        {"50 MB document",
            [](const TempHome& h, const fs::path& f) {
                h.write(f.filename().string(), kDoc);
                // Growing the file keeps the good document at its start, so only the size can be
                // the reason: 52428800 bytes against a cap of 1048576.
                fs::resize_file(f, 50u * 1024 * 1024);
            },
            "is too large for a document (more than 1048576 bytes)"},
        {"link to a good document",
            [](const TempHome& h, const fs::path& f) {
                h.write("elsewhere.xml", kDoc);
                fs::create_symlink(h / "elsewhere.xml", f);
            },
            "is a link, not a file"},
        {"pipe", [](const TempHome&, const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "is a pipe, not a file"},
        {"folder", [](const TempHome&, const fs::path& f) { fs::create_directory(f); }, "is a folder, not a file"},
    };
    for (const auto& c : cases) {
        TempHome home;
        const auto pargen = home / "ParGen.xml";
        c.make(home, pargen);
        const ParGenReader reader(pargen);
        // Something stands at the path, so the reader says it exists although it cannot be used.
        // Every refusal also has to leave text() on its fallback.
        EXPECT_TRUE(reader.exists()) << c.name;
        EXPECT_FALSE(reader.usable()) << c.name;
        EXPECT_EQ(reader.error(), pargen.string() + ": " + c.reason) << c.name;
        EXPECT_EQ(reader.text("EtherNetIP_IP1", "fallback"), "fallback") << c.name;

        const auto settings = home / "Trelmar.xml";
        c.make(home, settings);
        std::string error;
        const Settings s = read_settings(settings, &error);
        EXPECT_EQ(error, settings.string() + ": " + c.reason) << c.name;
        // A refused settings file yields the default address along with the error, so a caller
        // still gets usable settings.
        EXPECT_EQ(s.Last_IP, "192.168.2.205") << c.name;
    }
    // A fresh folder without any Trelmar.xml: the stale error must be cleared, since a first run
    // has nothing to report.
    TempHome home;
    std::string error = "stale";
    read_settings(home / "Trelmar.xml", &error);
    EXPECT_EQ(error, "") << "a missing file is no fault";
}

} // namespace
} // namespace trelmar
