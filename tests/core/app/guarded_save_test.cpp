// A window's save against another program's change of its document since the window loaded it.
#include "support/fake_prompt.h"
#include "support/temp_home.h"

#include "core/app/atomic_file.h"
#include "core/app/file_lock.h"
#include "core/app/guarded_save.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::FakePrompt;
using testing::TempHome;

// Differs from every text the cases put on disk, so the final content tells whose write came last.
constexpr const char* kWindow = "window's rows";

// What another program does to the file: write it, or remove it (nullopt).
using Change = std::optional<std::string>;

// Returns void because ASSERT_TRUE needs it; a failed write leaves only this helper, and the
// calling test carries on.
void apply(const fs::path& file, const Change& change)
{
    if (change)
        ASSERT_TRUE(write_file_atomic(file, *change));
    else
        fs::remove(file);
}

// Each row plays one session: the file is loaded, changed by another program, then saved with
// scripted answers. In the last row "theirs" is on disk before the save, and "theirs again"
// arrives during the first question. That first overwrite was given for content no longer there,
// so a second question follows; nothing changes during it, and the window's rows are written after
// two questions.
TEST(GuardedSave, AChangeOnDiskIsAskedAboutAndNeverOverwrittenUnasked)
{
    const struct
    {
        const char* name;
        Change at_load;                   // the file when the window loads it
        std::vector<Change> changes;      // before OK, then one more while each question is up
        std::deque<OnDiskChoice> answers; // empty: the box is closed
        GuardedSave result;
        Change after; // the file afterwards
        int questions;
    } cases[] = {
        {"unchanged", "loaded", {}, {}, GuardedSave::saved, kWindow, 0},
        {"still missing", std::nullopt, {}, {}, GuardedSave::saved, kWindow, 0},
        {"rewritten with the same bytes", "loaded", {"loaded"}, {}, GuardedSave::saved, kWindow, 0},
        {"changed, overwrite", "loaded", {"theirs"}, {OnDiskChoice::overwrite}, GuardedSave::saved, kWindow, 1},
        {"changed, reload", "loaded", {"theirs"}, {OnDiskChoice::reload}, GuardedSave::reload, "theirs", 1},
        {"changed, go back", "loaded", {"theirs"}, {OnDiskChoice::back}, GuardedSave::back, "theirs", 1},
        {"changed, box closed", "loaded", {"theirs"}, {}, GuardedSave::back, "theirs", 1},
        {"created meanwhile", std::nullopt, {"theirs"}, {OnDiskChoice::back}, GuardedSave::back, "theirs", 1},
        {"removed meanwhile", "loaded", {std::nullopt}, {OnDiskChoice::back}, GuardedSave::back, std::nullopt, 1},
        {"changed again while asked, then back", "loaded", {"theirs", "theirs again"},
            {OnDiskChoice::overwrite, OnDiskChoice::back}, GuardedSave::back, "theirs again", 2},
        {"changed again while asked, overwrite twice", "loaded", {"theirs", "theirs again"},
            {OnDiskChoice::overwrite, OnDiskChoice::overwrite}, GuardedSave::saved, kWindow, 2},
    };
    for (const auto& c : cases) {
        TempHome home;
        const auto file = home / "Set_Access.xml";
        if (c.at_load)
            home.write("Set_Access.xml", *c.at_load);
        // Records the file as the window saw it, so it must come before the first change is
        // applied. A missing file counts as a state too: one created later is a change.
        const LoadedFiles loaded({file});

        std::size_t next_change = 0;
        if (!c.changes.empty())
            apply(file, c.changes[next_change++]);
        std::deque<OnDiskChoice> answers = c.answers;
        int asked = 0;
        // The starting values let rows pass where a callback never runs: no question means it was
        // never locked while asked, and no save leaves the second flag true.
        bool locked_while_asked = false, locked_while_saved = true;
        const auto ask = [&] {
            ++asked;
            // A zero wait makes this a probe: failing to get the lock means the save still holds
            // it. It must be free here, or other programs would be blocked for as long as the box
            // stays open. A lock the probe does get is released at the end of the statement.
            locked_while_asked = locked_while_asked || !FileLock::acquire(file, nullptr, std::chrono::milliseconds(0));
            if (next_change < c.changes.size())
                apply(file, c.changes[next_change++]);
            if (answers.empty())
                return OnDiskChoice::back;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        };
        const auto save = [&](std::string* error) {
            // Here the same probe has to fail. The lock must cover the write, or another program
            // could change the file between the last comparison and the save.
            locked_while_saved = !FileLock::acquire(file, nullptr, std::chrono::milliseconds(0));
            return write_file_atomic(file, kWindow, error);
        };

        std::string error;
        EXPECT_EQ(save_unless_changed(file, loaded, ask, save, &error), c.result) << c.name << ": " << error;
        // Keeps a removed file apart from an empty one, which the row for a removed file depends
        // on.
        const Change after = fs::exists(file) ? Change(home.read("Set_Access.xml")) : std::nullopt;
        EXPECT_EQ(after, c.after) << c.name;
        EXPECT_EQ(asked, c.questions) << c.name;
        EXPECT_TRUE(locked_while_saved) << c.name;
        EXPECT_FALSE(locked_while_asked) << c.name;
    }
}

// A refused save and a lock that cannot be had are failures, with the reason.
TEST(GuardedSave, FailuresSayWhy)
{
    TempHome home;
    const auto file = home / "ParGen.xml";
    const LoadedFiles loaded({file});
    // The file is missing both at load and at save, so nothing has changed and no question is due;
    // the answer only completes the call.
    const auto never = [] { return OnDiskChoice::back; };
    std::string error;
    EXPECT_EQ(save_unless_changed(
                  file, loaded, never,
                  [](std::string* e) {
                      *e = "disk full";
                      return false;
                  },
                  &error),
        GuardedSave::failed);
    EXPECT_EQ(error, "disk full");

    home.write("victim.txt", "victim");
    // The save above may have left its lock file, and create_symlink throws when the name is
    // taken. Removing a name that is not there does no harm.
    fs::remove(home / "ParGen.xml.lock");
    fs::create_symlink(home / "victim.txt", home / "ParGen.xml.lock");
    error.clear();
    bool saved = false;
    // With no lock to be had the save callback must not run at all, which the flag it would set
    // makes visible.
    EXPECT_EQ(save_unless_changed(
                  file, loaded, never, [&](std::string*) { return saved = true; }, &error),
        GuardedSave::failed);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
}

// The question comes with the three answers of the language table; closing the box, or a
// front end that cannot ask, goes back.
TEST(GuardedSave, TheQuestionOffersOverwriteReloadAndBack)
{
    const LangTable lang;
    const struct
    {
        // Position of the button pressed, counted from 0 in the order offered; empty stands for a
        // closed box.
        std::deque<std::size_t> taken;
        OnDiskChoice choice;
    } cases[] = {
        {{0}, OnDiskChoice::overwrite},
        {{1}, OnDiskChoice::reload},
        {{2}, OnDiskChoice::back},
        {{}, OnDiskChoice::back},
    };
    for (const auto& c : cases) {
        FakePrompt prompt;
        prompt.choices_taken = c.taken;
        // The answer is found by position, so the order of the offered texts and the order of the
        // choices have to change together.
        EXPECT_EQ(ask_changed_on_disk(prompt, lang, "changed"), c.choice);
        ASSERT_EQ(prompt.offered.size(), 1u);
        EXPECT_EQ(prompt.offered[0],
            (std::vector<std::string>{lang[kTextChoiceOverwrite], lang[kTextChoiceReload], lang[kTextChoiceBack]}));
        EXPECT_EQ(prompt.shown.at(0).text, "changed");
    }
}

} // namespace
} // namespace trelmar
