#include "engine/core/program_restart.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// The exit code of a child process that runs `body` and exits with what it gives.
int in_child(int (*body)()) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramRestartTest, RunsTheProgramItselfAgainWithTheGivenArguments) {
    const std::string own = ProgramRestart::own_executable();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.front(), '/');
    // This test program again, asked to run no test: it exits with 0.
    const int code = in_child([] {
        ProgramRestart::exec(ProgramRestart::own_executable(), {"--gtest_filter=NoSuchTest.None"});
        return 9;
    });
    EXPECT_EQ(code, 0);
}

TEST(ProgramRestartTest, ANameIsNeverLookedUpOnThePath) {
    // "sh" is on every PATH; a lookup would run it and exit with 7.
    const int code = in_child([] { return ProgramRestart::exec("sh", {"-c", "exit 7"}) == ENOENT ? 3 : 4; });
    EXPECT_EQ(code, 3);
}

}  // namespace
