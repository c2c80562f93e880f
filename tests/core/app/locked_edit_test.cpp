// A document's read-modify-write under its lock.
#include "support/temp_home.h"

#include "core/app/file_lock.h"
#include "core/app/locked_edit.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

// The edit's own return value comes back through edit_locked, so a 7 here shows that the callback
// ran and its result was passed on.
TEST(LockedEdit, EditRunsWhileTheLockIsHeld)
{
    TempHome home;
    const auto doc = home / "ParGen.xml";
    bool others_kept_out = false;
    std::string error;
    const auto status = edit_locked(
        doc,
        [&] {
            // A second attempt on the same document's lock, with no waiting time: it has to fail
            // at once, which shows the lock is held during the edit and not just before it.
            others_kept_out = !FileLock::acquire(doc, nullptr, std::chrono::milliseconds(0));
            return 7;
        },
        &error);
    EXPECT_EQ(status, 7) << error;
    EXPECT_TRUE(others_kept_out);
    // Released afterwards.
    EXPECT_TRUE(FileLock::acquire(doc, nullptr, std::chrono::milliseconds(0)));
}

TEST(LockedEdit, NoLockNoEdit)
{
    TempHome home;
    home.write("victim.txt", "victim");
    const auto doc = home / "ParGen.xml";
    // The link stands exactly where the lock file would go, so the lock cannot be taken.
    std::filesystem::create_symlink(home / "victim.txt", home / "ParGen.xml.lock");
    bool ran = false;
    std::string error;
    EXPECT_EQ(edit_locked(
                  doc,
                  [&] {
                      // Would be set even by an edit that ran and then lost its result; nullopt
                      // alone could not show that, while a returned 0 would mean a finished edit.
                      ran = true;
                      return 0;
                  },
                  &error),
        std::nullopt);
    EXPECT_FALSE(ran);
    EXPECT_EQ(error, doc.string() + ": cannot take its lock " + doc.string() + ".lock: it is a link");
}

} // namespace
} // namespace trelmar
