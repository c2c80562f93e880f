// The real launcher with stand-in programs written by the tests: where the program runs, what
// it reads, and where its output goes during and after the wait.
#include "platform/qt_process_launcher.h"
#include "qt_application_test.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempHome;

// This process's standard output goes into a file while one of these lives.
class CapturedStdout
{
public:
    // Works on the descriptor and not on the stdio stream, so writes that bypass stdio are
    // captured too. The flush comes first, or text buffered earlier would end up in the file.
    // O_TRUNC makes each new capture of the same file start empty.
    explicit CapturedStdout(const fs::path& file)
    {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~CapturedStdout()
    {
        // Flushed while the descriptor still leads to the file; after the dup2 the buffered rest
        // would go to the restored output.
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

private:
    int m_saved = -1;
};

class Launcher : public testing::QtApplicationTest
{
protected:
    // A stand-in program in its own folder, apart from the folder it is to work in.
    fs::path program(const std::string& body) const
    {
        home.write("bin/program", "#!/bin/sh\n" + body);
        fs::permissions(home / "bin/program", fs::perms::owner_all);
        // Made before the launcher runs, because a test may first put something of its own in the
        // log's place.
        fs::create_directories(home / "work");
        return home / "bin/program";
    }

    ProcessLauncher::Options in_work_with_log() const
    {
        return {(home / "work").string(), (home / "work/program.log").string()};
    }

    // Declared before the launcher, so the launcher is destroyed first.
    TempHome home;
    QtProcessLauncher launcher;
};

// A program reading its input gets the end at once instead of waiting for input that never comes.
TEST_F(Launcher, RunsInItsFolderWithNoInputAndPassesItsOutputOn)
{
    // The output shows each condition in turn: pwd the folder, "$#" that "a b" arrived as one
    // argument, the failing read that the input is at its end. Exit code 4 cannot be mistaken for
    // a plain success or a common failure.
    const auto prog = program("pwd\n"
                              "echo \"$# args: $1\"\n"
                              "if read line; then echo \"read $line\"; else echo 'no input'; fi\n"
                              "echo 'on stderr' >&2\n"
                              "exit 4\n");
    ProcessLauncher::Result result;
    {
        // The inner scope puts the real output back before the checks, so failure messages do not
        // land in the file being compared.
        CapturedStdout out(home / "stdout.txt");
        result = launcher.run_and_wait(prog.string(), {"a b"}, false, 10s, {}, in_work_with_log());
    }
    EXPECT_EQ(result.outcome, ProcessLauncher::Outcome::Finished) << result.error;
    EXPECT_EQ(result.exit_code, 4);
    const std::string expected = (home / "work").string() + "\n1 args: a b\nno input\non stderr\n";
    EXPECT_EQ(home.read("work/program.log"), expected);
    EXPECT_EQ(home.read("stdout.txt"), expected);
}

TEST_F(Launcher, ProgramLeftRunningWritesIntoItsLogOnly)
{
    // The wait of 1.5 s ends between "before" at the start and "after" at about 3 s. The file
    // "done" is created last, so once it exists "after" has already been written.
    const auto prog = program("echo before\nsleep 3\necho after\ntouch done\n");
    ProcessLauncher::Result result;
    {
        CapturedStdout out(home / "stdout.txt");
        result = launcher.run_and_wait(prog.string(), {}, false, 1500ms, {}, in_work_with_log());
        // Still this process's output while the program goes on after the wait.
        for (int i = 0; i < 100 && !fs::exists(home / "work/done"); ++i)
            std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(result.outcome, ProcessLauncher::Outcome::StillRunning);
    ASSERT_TRUE(fs::exists(home / "work/done"));
    EXPECT_EQ(home.read("work/program.log"), "before\nafter\n");
    // The capture lasted until the program had finished its writes, so a missing "after" means it
    // was not passed on, not that it was still to come.
    EXPECT_EQ(home.read("stdout.txt"), "before\n");
}

TEST_F(Launcher, LogThatIsNoPlainFileIsRefusedAndNothingStarts)
{
    const auto prog = program("touch started\necho written\n");
    home.write("victim.txt", "victim");
    // The link leads to an existing file, so a launcher that followed it would change "victim" and
    // fail the check on its contents.
    fs::create_symlink(home / "victim.txt", home / "work/program.log");
    auto result = launcher.run_and_wait(prog.string(), {}, false, 10s, {}, in_work_with_log());
    EXPECT_EQ(result.outcome, ProcessLauncher::Outcome::NotStarted);
    EXPECT_EQ(result.error, (home / "work/program.log").string() + ": is a link, not a file");
    EXPECT_EQ(home.read("victim.txt"), "victim");

    fs::remove(home / "work/program.log");
    // An ordinary open of a FIFO for writing waits for a reader, and there is none here, so the
    // refusal has to come without such a wait.
    ASSERT_EQ(::mkfifo((home / "work/program.log").c_str(), 0600), 0);
    result = launcher.run_and_wait(prog.string(), {}, false, 10s, {}, in_work_with_log());
    EXPECT_EQ(result.outcome, ProcessLauncher::Outcome::NotStarted);
    EXPECT_EQ(result.error, (home / "work/program.log").string() + ": is not a plain file");
    // One check serves both attempts, since creating this file is the first thing the program
    // does.
    EXPECT_FALSE(fs::exists(home / "work/started"));
}

TEST_F(Launcher, AMissingProgramIsNotStarted)
{
    // program() is not called here, so the folder is made by hand; without it the start could fail
    // for a reason other than the missing program.
    fs::create_directories(home / "work");
    const auto result = launcher.run_and_wait((home / "no-such-program").string(), {}, false, 10s, {},
        in_work_with_log());
    EXPECT_EQ(result.outcome, ProcessLauncher::Outcome::NotStarted);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(Launcher, EachStartEmptiesTheLog)
{
    const auto prog = program("echo run\n");
    for (int i = 0; i < 2; ++i) {
        CapturedStdout out(home / "stdout.txt");
        EXPECT_EQ(launcher.run_and_wait(prog.string(), {}, false, 10s, {}, in_work_with_log()).exit_code, 0);
    }
    // Two runs that appended would leave "run" twice.
    EXPECT_EQ(home.read("work/program.log"), "run\n");
}

} // namespace
} // namespace trelmar
