// The lock held across a document's read-modify-write.
#include "support/racing_processes.h"
#include "support/temp_home.h"

#include "core/app/file_lock.h"
#include "core/comm/pargen_document.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::run_racing;
using testing::TempHome;

TEST(FileLock, OneHolderAtATime)
{
    TempHome home;
    const auto doc = home / "ParGen.xml";
    std::string error;
    // The returned object is the lock itself: it holds for as long as first keeps it, and the lock
    // file sits beside the document under the document's name plus .lock.
    auto first = FileLock::acquire(doc, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(fs::is_regular_file(home / "ParGen.xml.lock"));

    // A second holder is refused even within one process. The 50 ms is how long the call waits
    // before giving up, and the message repeats it.
    EXPECT_FALSE(FileLock::acquire(doc, &error, std::chrono::milliseconds(50)));
    EXPECT_EQ(error,
        doc.string() + ": another program is still changing it (its lock " + doc.string()
            + ".lock was still held after 50 ms)");

    first.reset();
    error.clear();
    EXPECT_TRUE(FileLock::acquire(doc, &error, std::chrono::milliseconds(50))) << error;
}

TEST(FileLock, PlantedLinkAsTheLockFileIsRefused)
{
    TempHome home;
    home.write("victim.txt", "victim");
    const auto doc = home / "ParGen.xml";
    // The link's target exists and is writable, so only the check for a link can make this fail.
    fs::create_symlink(home / "victim.txt", home / "ParGen.xml.lock");
    std::string error;
    EXPECT_FALSE(FileLock::acquire(doc, &error));
    EXPECT_EQ(error, doc.string() + ": cannot take its lock " + doc.string() + ".lock: it is a link");
    EXPECT_EQ(home.read("victim.txt"), "victim");
}

// Two commands changing different keys of one project document, over and over: each
// increments its own key under the lock, so every increment must survive.
TEST(FileLock, RacingChangesOfOneDocumentAllLand)
{
    TempHome home;
    const auto doc = home / "ParGen.xml";
    ASSERT_TRUE(save_pargen(doc, pargen_defaults()));
    constexpr int kRounds = 100;
    // which: 0 the last IP octet, 1 the last mask octet.
    auto increment = [&doc](int which) {
        // which is copied because the parameter is gone once increment returns; doc can stay a
        // reference since it lives until the test ends.
        return [&doc, which] {
            for (int i = 0; i < kRounds; ++i) {
                // Taken before the read and held to the end of the round, past the save. Locking
                // only the save would lose changes: both load IP 5 and mask 0, one saves 6 and 0,
                // the other then saves 5 and 1, and the IP increment is gone.
                const auto lock = FileLock::acquire(doc);
                if (!lock)
                    return false;
                const ParGenReader reader(doc);
                if (!reader.usable())
                    return false;
                ParGen p = load_pargen(reader);
                auto& octet = which == 0 ? p.IP[3] : p.SM[3];
                octet = std::to_string(std::stoi(octet) + 1);
                if (!save_pargen(doc, p))
                    return false;
            }
            return true;
        };
    };
    ASSERT_TRUE(run_racing({increment(0), increment(1)}));
    const ParGen p = load_pargen(ParGenReader(doc));
    // The defaults end in 5 and 0, so 100 rounds each give 105 and 100, both still valid octets.
    EXPECT_EQ(p.IP[3], std::to_string(5 + kRounds));
    EXPECT_EQ(p.SM[3], std::to_string(0 + kRounds));
}

} // namespace
} // namespace trelmar
