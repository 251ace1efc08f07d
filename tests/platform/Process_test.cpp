// Starting a program: its arguments arrive as they stand (no shell), only a regular file starts, a bare
// name is never looked up in PATH, and nobody waits for the program.
#include "Process.h"

#include "ScopedChanges.h"
#include "TempFolder.h"
#include "WrittenArguments.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh current folder for one test; the argument writer writes into it.
class ProgramFolder : public testing::Test {
protected:
    fs::path Output() const { return folder_ / "arguments"; }

    // The arguments the writer got, once it has written them; nothing after the time limit.
    std::optional<std::vector<std::string>> WrittenArguments(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto end = Clock::now() + limit;
        while (!fs::exists(Output())) {
            if (Clock::now() >= end)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ReadWrittenArguments(Output());
    }

private:
    const TempFolder folder_{"process"};
    const InFolder inFolder_{folder_};
    const ScopedEnv output_{"ARGUMENT_WRITER_OUTPUT", Output().string()};

protected:
    ScopedEnv delay_{"ARGUMENT_WRITER_DELAY_MS", std::nullopt};
};

using Process = ProgramFolder;

TEST_F(Process, ArgumentsArriveAsTheyStand)
{
    // Code page 949 "한글" reaches the program in UTF-8.
    const std::vector<std::string> arguments{
        "plain", "two words", "  blanks around  ", "say \"hi\"", "$(touch shell_ran)", "`touch shell_ran`",
        "C:\\dir\\file.txt", "ends\\", "*", "a;b|c&d>shell_ran", "", "line\nbreak", "-platform", "\xC7\xD1\xB1\xDB"};
    ASSERT_TRUE(StartProgram(ARGUMENT_WRITER, arguments));
    std::vector<std::string> expected = arguments;
    expected.back() = "\xED\x95\x9C\xEA\xB8\x80";
    EXPECT_EQ(WrittenArguments(), expected);
    EXPECT_FALSE(fs::exists("shell_ran")) << "a shell read the arguments";
}

TEST_F(Process, OnlyARegularFileStartsAndNoneIsLookedUpInPath)
{
    fs::create_directory("folder");
    std::ofstream("not_a_program") << "text";
    fs::permissions("not_a_program", fs::perms::owner_all, fs::perm_options::add);
    ::mkfifo("fifo", 0700);
    for (const char* program : {"sh", "missing", "folder", "not_a_program", "fifo"}) {
        SCOPED_TRACE(program);
        EXPECT_FALSE(StartProgram(program, {"x"}));
    }
    EXPECT_FALSE(WrittenArguments(std::chrono::milliseconds(200)));
}

TEST_F(Process, RelativeNameCountsFromTheCurrentFolder)
{
    fs::copy_file(ARGUMENT_WRITER, "tool");
    ASSERT_TRUE(StartProgram("tool", {"from here"}));
    EXPECT_EQ(WrittenArguments(), std::vector<std::string>{"from here"});
}

TEST_F(Process, NobodyWaitsForTheProgramAndNoChildIsLeft)
{
    delay_.Set("1500");
    const auto start = Clock::now();
    ASSERT_TRUE(StartProgram(ARGUMENT_WRITER, {"late"}));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(fs::exists(Output()));
    // The program is no child of this process: there is nothing to wait for, so no zombie can stay.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(WrittenArguments(), std::vector<std::string>{"late"});
}

} // namespace
