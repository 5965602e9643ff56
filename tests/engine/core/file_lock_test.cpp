/*
 * Checks that a lock on a file has one holder at a time, between objects of one process and
 * between a parent and its forked child, and that a leftover file alone does not count as held.
 */
#include "engine/core/file_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {

TEST(FileLockTest, OneHolderAtATimeUntilReleased) {
    TempDir folder;
    const std::string path = folder.file("update.lock");
    FileLock first;
    ASSERT_TRUE(first.try_lock(path));
    EXPECT_TRUE(files::exists(path)) << "the lock file is made when missing";
    FileLock second;
    EXPECT_FALSE(second.try_lock(path));
    EXPECT_FALSE(second.held());

    FileLock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    EXPECT_FALSE(second.try_lock(path)) << "a moved lock is still held";
    moved.unlock();
    EXPECT_TRUE(second.try_lock(path));
    EXPECT_TRUE(files::exists(path)) << "releasing never removes the file";
}

TEST(FileLockTest, ALeftoverFileIsNoLockAndAnotherProcessIsRefused) {
    TempDir folder;
    const std::string path = folder.file("update.lock");
    // What a crashed run leaves behind: the file, with no holder.
    std::ofstream(path) << "left over";
    FileLock lock;
    ASSERT_TRUE(lock.try_lock(path));

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock other;
        // The exit code carries the answer to the parent: 0 when refused, 1 when taken. _exit runs
        // no destructors, so the child does not tear down its copies of folder and lock while the
        // parent still uses them.
        _exit(other.try_lock(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another process cannot take a held lock";
}

}  // namespace
