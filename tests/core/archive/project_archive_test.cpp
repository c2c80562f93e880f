/*
 * Exports a project folder to a zip archive, imports archives back, and checks the hex digest of
 * sha256_hex. The fixture points a Workspace at a temporary home, so the projects live under
 * PROJECTS in it. Archives come either from export_project or by hand from write_zip, with
 * manifest_of supplying a manifest that fits the files. Each result is then judged by its ok flag,
 * its message and what lies on disk. The tests of refused imports take projects_tree before the
 * call and compare it afterwards, so a folder left half made would show.
 */
#include "core/archive/project_archive.h"

#include "core/archive/sha256.h"
#include "core/app/workspace.h"
#include "core/lang/lang_table.h"
#include "core/ports/wall_clock.h"
#include "support/temp_home.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::manifest_of;
using testing::TempHome;
using testing::write_zip;
using testing::ZipEntry;

class ProjectArchive : public ::testing::Test
{
protected:
    // gtest builds a new fixture object and runs this for each TEST_F, so no test meets projects
    // made by another. The exe directory is set first; the tests rely on Projects_Dir then being
    // PROJECTS in the temporary home.
    void SetUp() override
    {
        ws.set_exe_dir(home.path());
        ws.create_folders();
    }

    // Everything in PROJECTS, hidden folders included, as relative paths.
    std::set<std::string> projects_tree() const
    {
        // Directory iteration has no fixed order; the set sorts the paths, so two snapshots are
        // equal when the same entries exist. It holds names only, so changed contents need a check
        // of their own.
        std::set<std::string> tree;
        for (const auto& e : fs::recursive_directory_iterator(ws.Projects_Dir))
            tree.insert(fs::relative(e.path(), ws.Projects_Dir).string());
        return tree;
    }

    // Declared before ws and therefore destroyed after it.
    TempHome home;
    Workspace ws;
    LangTable lang;
    LocalDateTime utc{2026, 11, 5, 8, 30, 0};
};

TEST(ProjectDocuments, AreTheCommunicationDocumentAndEveryTableKindsOnce)
{
    const auto& names = project_document_names();
    // An ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "ParGen.xml");
    // A set drops repeats, so equal sizes mean unique names: A, B, A would give 2 against 3.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const char* name : {"Set_Access.xml", "Receive_Frame.xml", "Send_Info.xml", "DMX.xml", "Transmit_J1939.xml"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST_F(ProjectArchive, ExportThenImportGivesEveryFileByteForByteAndNoHistory)
{
    ASSERT_EQ(Create_New_Project(ws, "Plant"), 0);
    // Contents that differ per file and hold every byte value, so a swap or a conversion shows.
    std::string all_bytes;
    // The counter is an int because a char cannot reach 256, and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all_bytes += static_cast<char>(b);
    std::vector<std::string> files = project_document_names();
    files.push_back("bin/bank.bin");
    // Each file starts with its own name: ParGen.xml holds 10 + 2 + 256 = 268 bytes.
    for (const auto& name : files)
        home.write("PROJECTS/Plant/" + name, name + "\r\n" + all_bytes);
    // Gives the source project a history, without which its absence from the copy would prove
    // nothing.
    home.write("PROJECTS/Plant/history/20260101T000000Z-1/entry.json", "{}");

    const fs::path zip = home / "Plant.zip";
    const auto exported = export_project(ws, "Plant", zip, utc, lang);
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_EQ(exported.message, "The project Plant was written to " + zip.string() + ".");
    // Any unzip tool reads it.
    if (std::system("command -v unzip >/dev/null 2>&1") == 0) {
        // With -t unzip checks the entries without extracting them, and exit status 0 means no
        // error. The quotes keep a path with blanks together. Where unzip is not installed the
        // check is skipped.
        EXPECT_EQ(std::system(("unzip -tqq '" + zip.string() + "'").c_str()), 0);
    }

    const auto imported = import_project(ws, zip, "Copy", lang);
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_EQ(imported.message, "The project Copy was created from " + zip.string() + ".");
    for (const auto& name : files)
        EXPECT_EQ(home.read("PROJECTS/Copy/" + name), name + "\r\n" + all_bytes) << name;
    EXPECT_FALSE(fs::exists(home / "PROJECTS/Copy/history"));
    // The manifest belongs to the archive and must not end up among the project's files.
    EXPECT_FALSE(fs::exists(home / "PROJECTS/Copy/manifest.json"));
    EXPECT_EQ(Load_Existing_Configuration(ws.Projects_Dir), (std::vector<std::string>{"Copy", "Plant"}));
}

TEST_F(ProjectArchive, ImportTakesTheManifestsNameAndRefusesOneInUse)
{
    const std::vector<ZipEntry> files = {{"ParGen.xml", "<Par_Gen/>"}};
    auto entries = files;
    // The manifest is computed from files, which does not contain it, and then goes in front of
    // them.
    entries.insert(entries.begin(), manifest_of(files, "Line 4"));
    ASSERT_TRUE(write_zip(home / "a.zip", entries));

    auto r = import_project(ws, home / "a.zip", "", lang);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.project, "Line 4");
    EXPECT_EQ(home.read("PROJECTS/Line 4/ParGen.xml"), "<Par_Gen/>");
    // The archive has no bin entry, so the import has to make this folder itself.
    EXPECT_TRUE(fs::is_directory(home / "PROJECTS/Line 4/bin"));

    struct Case
    {
        std::string as;
        std::string message;
    };
    const Case cases[] = {
        {"", "The project Line 4 was not created: Error! Name project is not valid because directory already exists"},
        {"LINE 4",
            "The project LINE 4 was not created: Error! Name project is not valid because directory already exists"},
        {"../Elsewhere", "The project ../Elsewhere was not created: Error! Name project is not valid"},
    };
    const auto before = projects_tree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.as);
        r = import_project(ws, home / "a.zip", c.as, lang);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(projects_tree(), before);
    }
    // projects_tree sees only PROJECTS, while ../Elsewhere would land beside it.
    EXPECT_FALSE(fs::exists(home / "Elsewhere"));
}

TEST_F(ProjectArchive, HostileArchivesAreRefusedAndNothingIsCreated)
{
    const ZipEntry pargen{"ParGen.xml", "<Par_Gen/>"};
    // Puts a fitting manifest at index 0 and the files from index 1 on, so a case fails for its
    // entry and not for a checksum.
    const auto listed = [](std::vector<ZipEntry> files) {
        auto entries = files;
        entries.insert(entries.begin(), manifest_of(files));
        return entries;
    };
    // One entry above the limit: 1000 folders and then ParGen.xml make 1001.
    std::vector<ZipEntry> many(kArchiveEntriesMax, ZipEntry{"bin/", "", AE_IFDIR});
    many.push_back(pargen);
    auto tampered = listed({pargen});
    // Changed after the manifest was computed, so the manifest still holds the checksum of the old
    // text.
    tampered[1].data = "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>";
    auto unlisted = listed({pargen});
    unlisted.push_back({"PDO.xml", "<PDO/>"});
    auto missing = listed({pargen, {"PDO.xml", "<PDO/>"}});
    // Drops PDO.xml from the entries while the manifest goes on listing it.
    missing.pop_back();

    struct Case
    {
        const char* name;
        std::vector<ZipEntry> entries;
        std::string reason;
        unsigned mode = 0; // given to the second entry afterwards, when not 0
    };
    // The link, folder and too many cases have no manifest, yet the expected reason concerns the
    // entries, so those must be judged before a missing manifest is reported. The too large case
    // exceeds the limit by a single byte.
    const Case cases[] = {
        {"device", listed({{"PDO.xml", ""}}), "the entry PDO.xml is a link, a folder or a device, not a plain file.",
            0020644},

        {"parent", listed({{"../ParGen.xml", "x"}}), "the entry ../ParGen.xml points outside the project folder."},
        {"deep parent", listed({{"bin/../../x", "x"}}), "the entry bin/../../x points outside the project folder."},
        {"absolute", listed({{"/etc/cron.d/x", "x"}}), "the entry /etc/cron.d/x points outside the project folder."},
        {"drive", listed({{"C:/x", "x"}}), "the entry C:/x points outside the project folder."},
        {"link", {{"ParGen.xml", "", AE_IFLNK, "/etc/passwd"}},
            "the entry ParGen.xml is a link, a folder or a device, not a plain file."},
        {"folder", {{"ParGen.xml/", "", AE_IFDIR}},
            "the entry ParGen.xml/ is a link, a folder or a device, not a plain file."},
        {"foreign name", listed({{"notes.txt", "x"}}), "the entry notes.txt is not a file a project holds."},
        {"nested document", listed({{"bin/ParGen.xml", "x"}}),
            "the entry bin/ParGen.xml is not a file a project holds."},
        {"history", listed({{"history/1/entry.json", "{}"}}),
            "the entry history/1/entry.json is not a file a project holds."},
        {"twice", {manifest_of({pargen}), pargen, pargen}, "the entry ParGen.xml appears twice."},
        {"too many", many, "it holds more than 1000 entries."},
        {"too large", listed({{"ParGen.xml", std::string(kArchiveUnpackedMax + 1, ' ')}}),
            "it unpacks to more than 16 MiB."},
        {"tampered", tampered, "the checksum of ParGen.xml does not match the manifest."},
        {"unlisted", unlisted, "the manifest and the entries disagree about PDO.xml."},
        {"listed but missing", missing, "the manifest and the entries disagree about PDO.xml."},
        {"no manifest", {pargen}, "its manifest is missing or cannot be read: manifest.json not found"},
        {"manifest no JSON", {{"manifest.json", "{files:"}, pargen},
            "its manifest is missing or cannot be read: not a JSON object"},
        {"manifest without checksum", {{"manifest.json", R"({"files":[{"name":"ParGen.xml"}]})"}, pargen},
            "its manifest is missing or cannot be read: a file without its name or checksum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path zip = home / "hostile.zip";
        // The same path serves each case, so the archive of the previous one has to go first.
        fs::remove(zip);
        ASSERT_TRUE(write_zip(zip, c.entries));
        if (c.mode) {
            // Index 1 is the file behind the manifest.
            ASSERT_TRUE(testing::set_unix_mode(zip, 1, c.mode));
        }
        const auto before = projects_tree();
        const auto r = import_project(ws, zip, "Hostile", lang);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, zip.string() + " cannot be imported, and nothing was created: " + c.reason);
        EXPECT_EQ(projects_tree(), before);
        // Would show an absolute entry name that was unpacked relative to the home.
        EXPECT_FALSE(fs::exists(home / "etc"));
    }
}

TEST_F(ProjectArchive, WhatIsNoZipArchiveIsRefused)
{
    home.write("text.zip", "PK but not really an archive");
    fs::create_directory(home / "folder.zip");
    const auto before = projects_tree();
    for (const char* name : {"text.zip", "folder.zip", "absent.zip"}) {
        SCOPED_TRACE(name);
        const auto r = import_project(ws, home / name, "", lang);
        EXPECT_FALSE(r.ok);
        // rfind from position 0 finds the text only at the start, so this is a prefix test; the
        // detail after the last colon is left open.
        EXPECT_EQ(r.message.rfind((home / name).string()
                          + " cannot be imported, and nothing was created: it cannot be read as a zip archive: ",
                      0),
            0u)
            << r.message;
        EXPECT_EQ(projects_tree(), before);
    }
}

TEST_F(ProjectArchive, ExportRefusesADocumentThatIsNotAPlainFileAndWritesNothing)
{
    ASSERT_EQ(Create_New_Project(ws, "Plant"), 0);
    home.write("secret.txt", "secret");
    // create_symlink throws when the path exists, so this relies on a new project having no
    // ParGen.xml yet.
    fs::create_symlink(home / "secret.txt", home / "PROJECTS/Plant/ParGen.xml");
    const auto r = export_project(ws, "Plant", home / "Plant.zip", utc, lang);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("The project Plant was not exported: ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find("link"), std::string::npos) << r.message;
    EXPECT_FALSE(fs::exists(home / "Plant.zip"));

    // Nor is an archive written over a file of the project it holds.
    fs::remove(home / "PROJECTS/Plant/ParGen.xml");
    home.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen/>");
    // The first target is an existing document. The second names no folder of its own: bin/..
    // leads back to Plant, so the target must be resolved before it is compared with the project
    // folder.
    for (const char* target : {"PROJECTS/Plant/ParGen.xml", "PROJECTS/Plant/bin/../archive.zip"}) {
        SCOPED_TRACE(target);
        const auto inside = export_project(ws, "Plant", home / target, utc, lang);
        EXPECT_FALSE(inside.ok);
        EXPECT_EQ(inside.message,
            "The project Plant was not exported: the archive cannot be written inside the project folder "
                + (home / "PROJECTS/Plant").string());
    }
    EXPECT_EQ(home.read("PROJECTS/Plant/ParGen.xml"), "<Par_Gen/>");
    EXPECT_FALSE(fs::exists(home / "PROJECTS/Plant/archive.zip"));
}

TEST(Sha256, KnownDigests)
{
    // Digests are 64 lower-case hex digits, two for each of the 32 bytes.
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace trelmar
