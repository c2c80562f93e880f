/*
 * Tests the ports that load trelmar_ports.so at first use, both when the module is there and when
 * it is missing or broken. Each test gives a PortModule the folders to look in and builds its
 * ports on it, so one load serves them all; the module is declared before the ports and thus
 * destroyed after them. The network ports are tested under a Qt application, as their later
 * answers come through its event loop, while the archive codec is tested on a project in a
 * temporary folder, with the codec linked into the test as the measure.
 */
#include "platform/deferred_ports.h"
#include "platform/qt_udp_endpoint.h"

#include "core/app/workspace.h"
#include "core/archive/project_archive.h"
#include "core/history/send_history.h"
#include "core/lang/lang_table.h"
#include "core/ports/wall_clock.h"
#include "core/update/job_file.h"
#include "core/update/update_device.h"

#include "qt_application_test.h"
#include "support/private_network.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>

namespace trelmar {
namespace {

using namespace std::chrono_literals;

class DeferredPortsTest : public testing::QtApplicationTest
{
};

TEST_F(DeferredPortsTest, LoadsTheModuleOnlyWhenAPortIsFirstUsed)
{
    PortModule module({TRELMAR_BINARY_DIR});
    DeferredHttpClient http(module);
    DeferredUdpEndpoint udp(module);
    DeferredModbusMaster modbus(module);
    DeferredNetworkInterfaces interfaces(module);
    // What a window does when it closes an endpoint it never opened.
    udp.set_receiver({});
    udp.close();
    EXPECT_FALSE(udp.is_open());
    // Neither building the four ports nor the calls on an unopened endpoint may load the module.
    EXPECT_FALSE(module.loaded());

    std::string error;
    // Port 0 lets the system pick a free one, so the test cannot collide with another program.
    EXPECT_EQ(udp.open(0, "127.0.0.1", error), UdpEndpoint::Opened::Yes) << error;
    EXPECT_TRUE(module.loaded());
    EXPECT_TRUE(udp.is_open());
    udp.close();
    EXPECT_FALSE(udp.is_open());
    // A host name the resolver answers without a network.
    EXPECT_EQ(udp.resolve("127.0.0.7").address, "127.0.0.7");
}

TEST_F(DeferredPortsTest, ExchangesDatagramsThroughTheModule)
{
    // The test uses the fixed port 10000, which in a network of its own no other program can hold.
    if (!testing::enter_private_network())
        GTEST_SKIP() << "needs a private network namespace (root)";
    PortModule module({TRELMAR_BINARY_DIR});
    DeferredUdpEndpoint window(module);
    // The other side is the linked endpoint, so only the window's side goes through the module.
    QtUdpEndpoint device;
    std::string error;
    ASSERT_EQ(window.open(10000, "127.0.0.1", error), UdpEndpoint::Opened::Yes) << error;
    // Both sides can hold the same port because they are bound to different loopback addresses.
    ASSERT_EQ(device.open(10000, "127.0.0.2", error), UdpEndpoint::Opened::Yes) << error;
    ASSERT_TRUE(window.send("127.0.0.2", 10000, {0xB0, 0x01}, error)) << error;
    const auto request = device.next_datagram(5s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->sender, "127.0.0.1");
    EXPECT_EQ(request->bytes, (std::vector<std::uint8_t>{0xB0, 0x01}));

    std::vector<std::uint8_t> answer;
    // The receiver is set on an endpoint that is already open, and has to take effect there.
    window.set_receiver([&](const UdpEndpoint::Datagram& d) { answer = d.bytes; });
    ASSERT_TRUE(device.send("127.0.0.1", 10000, {0xB0, 0x00, 0x2A}, error)) << error;
    // The datagram arrives some time after send has returned, so the test waits for the receiver
    // to fill answer.
    wait_until([&] { return !answer.empty(); });
    EXPECT_EQ(answer, (std::vector<std::uint8_t>{0xB0, 0x00, 0x2A}));
    // This is the local address from which a datagram to the given target would leave.
    EXPECT_EQ(window.source_for("127.0.0.2").address, "127.0.0.1");
}

// Each port's own way of failing carries the reason, so a window shows it where it shows the
// system's; the module is looked for once.
TEST_F(DeferredPortsTest, EveryPortTellsWhyWhenTheModuleIsMissing)
{
    testing::TempHome program;
    testing::TempHome installed;
    // Both folders exist and are empty; the message has to name them in the order given here.
    PortModule module({program.path(), installed.path()});
    DeferredHttpClient http(module);
    DeferredUdpEndpoint udp(module);
    DeferredModbusMaster modbus(module);
    DeferredNetworkInterfaces interfaces(module);
    const std::string why =
        "trelmar_ports.so, which holds the network, Modbus and archive functions, is missing: it is expected in "
        + program.path().string() + " or " + installed.path().string();

    // Each entry returns the reason the port gave, or a word such as "opened" if the call did not
    // fail as it should, so that a mismatch tells what happened.
    const std::vector<std::pair<const char*, std::function<std::string()>>> cases = {
        {"http get",
            [&] {
                const auto r = http.get("http://127.0.0.1:1/", {}, 1s, 100);
                return r.ok ? std::string("answered") : r.error;
            }},
        {"udp open",
            [&] {
                std::string error;
                return udp.open(0, "127.0.0.1", error) == UdpEndpoint::Opened::Failed ? error : "opened";
            }},
        {"udp broadcast listener",
            [&] {
                std::string error;
                return udp.open_broadcast_listener(0, "127.255.255.255", error) == UdpEndpoint::Opened::Failed
                    ? error
                    : "opened";
            }},
        {"udp send",
            [&] {
                std::string error;
                return udp.send("127.0.0.1", 1, {1}, error) ? "sent" : error;
            }},
        {"udp send from",
            [&] {
                std::string error;
                return udp.send_from("127.0.0.1", "127.0.0.1", 1, {1}, error) ? "sent" : error;
            }},
        {"udp resolve", [&] { return udp.resolve("localhost").error; }},
        {"udp source", [&] { return udp.source_for("127.0.0.1").error; }},
        {"modbus tcp",
            [&] {
                std::string error;
                // Starts as true to prove that the port clears it: a missing module must not be
                // reported as a timeout, which a caller would take for a silent device.
                bool timed_out = true;
                const auto link = modbus.open_tcp("127.0.0.1", 502, 1s, error, timed_out);
                return link || timed_out ? std::string("opened or timed out") : error;
            }},
        {"modbus serial",
            [&] {
                std::string error;
                return modbus.open_serial({.device = "/dev/null"}, 1s, error) ? std::string("opened") : error;
            }},
    };
    for (const auto& [name, run] : cases)
        EXPECT_EQ(run(), why) << name;
    // These two calls have no way to pass on a reason, so they answer with an empty list.
    EXPECT_TRUE(modbus.serial_ports().empty());
    EXPECT_TRUE(interfaces.networks().empty());
    EXPECT_FALSE(udp.is_open());
    EXPECT_FALSE(module.loaded());

    // The answers that come later come later, on the event loop, and carry the same reason.
    std::vector<std::string> later;
    http.get_async("http://127.0.0.1:1/", {}, 1s, 100,
        [&](const HttpClient::Response& r) { later.push_back(r.error); });
    udp.resolve_async("localhost", [&](const UdpEndpoint::Resolved& r) { later.push_back(r.error); });
    // Nothing may be delivered from inside the calls themselves; a caller can count on finishing
    // its own work first.
    EXPECT_TRUE(later.empty());
    // One pass over the pending events has to deliver both answers, in the order of the calls.
    QCoreApplication::processEvents();
    EXPECT_EQ(later, (std::vector<std::string>{why, why}));
}

TEST_F(DeferredPortsTest, NamesTheFileThatCannotBeLoaded)
{
    testing::TempHome program;
    // The file has the right name but is no shared library, so the search succeeds and the loading
    // fails.
    program.write("trelmar_ports.so", "not a library");
    PortModule module({program.path()});
    DeferredUdpEndpoint udp(module);
    std::string error;
    EXPECT_EQ(udp.open(0, "127.0.0.1", error), UdpEndpoint::Opened::Failed);
    const std::string file = (program / "trelmar_ports.so").string();
    // 19 is the length of " cannot be loaded: ". Only this part is compared, as the text after it
    // comes from the system's loader and varies.
    EXPECT_EQ(error.substr(0, file.size() + 19), file + " cannot be loaded: ") << error;
    EXPECT_GT(error.size(), file.size() + 19) << "the loader's reason follows";
}

// A project with a document and an image, for the archive through the module.
class DeferredZipCodecTest : public ::testing::Test
{
protected:
    // The program folder is set first, since the folders and the project are created below it. The
    // two files written then give the archive a text with CRLF line ends and, in a subfolder, 2048
    // bytes of binary data, both of which must survive the round trip.
    void SetUp() override
    {
        ws.set_exe_dir(home.path());
        ws.create_folders();
        ASSERT_EQ(Create_New_Project(ws, "Plant"), 0);
        home.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen/>\r\n");
        home.write("PROJECTS/Plant/bin/bank.bin", std::string(2048, '\x5A'));
    }

    testing::TempHome home;
    Workspace ws;
    LangTable lang;
    // A fixed time for the exports, so that two archives of the same project can be equal to the
    // byte.
    LocalDateTime utc{2026, 11, 5, 8, 30, 0};
};

TEST_F(DeferredZipCodecTest, ArchivesAsTheLinkedCodecDoes)
{
    PortModule module({TRELMAR_BINARY_DIR});
    DeferredZipCodec zip(module);
    EXPECT_FALSE(module.loaded());
    const auto exported = export_project(ws, "Plant", home / "Plant.zip", utc, lang, zip);
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_TRUE(module.loaded());
    // The same project and time go through the linked codec, so the two files may differ only if
    // the codecs do.
    ASSERT_TRUE(export_project(ws, "Plant", home / "linked.zip", utc, lang, libarchive_zip_codec()).ok);
    EXPECT_EQ(home.read("Plant.zip"), home.read("linked.zip"));

    EXPECT_EQ(archived_project_name(home / "Plant.zip", zip), "Plant");
    // Imported under another name, because Plant still exists in this workspace.
    const auto imported = import_project(ws, home / "Plant.zip", "Copy", lang, zip);
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_EQ(home.read("PROJECTS/Copy/ParGen.xml"), "<Par_Gen/>\r\n");
    EXPECT_EQ(home.read("PROJECTS/Copy/bin/bank.bin"), std::string(2048, '\x5A'));
}

// Each use names the missing module in the message it already has, and writes nothing.
TEST_F(DeferredZipCodecTest, TellsWhyWhenTheModuleIsMissing)
{
    testing::TempHome program;
    PortModule module({program.path()});
    DeferredZipCodec zip(module);
    const std::string why = "trelmar_ports.so, which holds the network, Modbus and archive functions, is missing: it "
                            "is expected in "
        + program.path().string();

    const auto exported = export_project(ws, "Plant", home / "Plant.zip", utc, lang, zip);
    EXPECT_FALSE(exported.ok);
    EXPECT_EQ(exported.message, "The project Plant was not exported: " + why);
    EXPECT_FALSE(std::filesystem::exists(home / "Plant.zip"));

    // The linked codec writes a proper archive, so the failures below come from the missing module
    // and not from the file.
    ASSERT_TRUE(export_project(ws, "Plant", home / "linked.zip", utc, lang, libarchive_zip_codec()).ok);
    // With no message to put the reason in, the name is simply empty.
    EXPECT_EQ(archived_project_name(home / "linked.zip", zip), "");
    const auto imported = import_project(ws, home / "linked.zip", "Copy", lang, zip);
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.message,
        (home / "linked.zip").string()
            + " cannot be imported, and nothing was created: it "
              "cannot be read as a zip archive: "
            + why);
    EXPECT_FALSE(std::filesystem::exists(home / "PROJECTS/Copy"));

    const JobOptions options{{"10", "0", "0", "7"}, false, false, true, true};
    // Here the reason comes back bare, without the sentence that export and import put before it.
    EXPECT_EQ(record_send(ws, utc, options, {UpdaterRun::Outcome::Finished, 0, ""}, zip), why);
    EXPECT_FALSE(std::filesystem::exists(home / "PROJECTS/Plant/history"));
}

} // namespace
} // namespace trelmar
