// One game at a time on a data folder: the lock the second one meets.
#include "platform/engine/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/engine_fixture.h"
#include "support/sqlite_file.h"

using testing_support::ReadBytes;
using testing_support::TempDir;

// The second lock is taken in the same process as the first, so the refusal cannot rest on
// per-process ownership: classic fcntl record locks, for one, never conflict within a single
// process.
TEST(DataDirLock, ASecondHolderOfTheSameFolderIsRefusedUntilTheFirstLetsGo) {
    TempDir data;
    {
        // The inner scope sets how long the first lock lives. Its destructor has to run before the
        // last check, which expects the folder to be free again.
        eng::DataDirLock first(data.str());
        ASSERT_TRUE(first.held()) << first.message();
        eng::DataDirLock second(data.str());
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
        EXPECT_NE(second.message().find(data.str()), std::string::npos) << second.message();
        // Holder and refused caller are one process here, so the pid expected in the message is
        // the test's own.
        EXPECT_NE(second.message().find(std::to_string(::getpid())), std::string::npos)
            << "names the holder: " << second.message();
        TempDir other;
        EXPECT_TRUE(eng::DataDirLock(other.str()).held()) << "another folder is free";
    }
    EXPECT_TRUE(eng::DataDirLock(data.str()).held());
}

TEST(DataDirLock, AKilledHolderLeavesNoStaleLock) {
    TempDir data;
    // ready carries the child's one-letter verdict to the parent. Nothing is written to hold, and
    // both processes keep its write end open, so the child's read on it blocks until the kill.
    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::DataDirLock lock(data.str());
        const char c = lock.held() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        char wait;
        (void)!::read(hold[0], &wait, 1);  // until killed
        ::_exit(0);
    }
    char c = 0;
    // This read blocks until the child has tried the lock; without it the parent could get to the
    // folder first.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y') << "the other process holds the folder";
    EXPECT_TRUE(eng::DataDirLock(data.str()).busy());
    ::kill(child, SIGKILL);
    // kill only sends the signal. Waiting for the child makes sure it has ended, and its
    // descriptors are closed, before the folder is tried again.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(eng::DataDirLock(data.str()).held()) << "free again once the holder is gone";
    for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
}

TEST(DataDirLock, ALockPathThatIsNoRegularFileIsNotHeldAndSaysWhatIsThere) {
    // make puts something at the lock path before the lock is tried, and said is a word the
    // message must then contain.
    struct Case {
        const char* name;
        void (*make)(const std::string& lock);
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a directory", [](const std::string& lock) { std::filesystem::create_directory(lock); }, "directory"},
        {"a dangling link", [](const std::string& lock) { std::filesystem::create_symlink("/nonexistent/x", lock); },
         "symbolic link"},
        {"a named pipe", [](const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        c.make(data.str() + "/tarvex.lock");
        eng::DataDirLock lock(data.str());
        EXPECT_FALSE(lock.held());
        // Not held and not busy together mean that the path itself is the trouble, not another
        // game.
        EXPECT_FALSE(lock.busy());
        EXPECT_NE(lock.message().find(c.said), std::string::npos) << lock.message();
        EXPECT_NE(lock.message().find("tarvex.lock"), std::string::npos) << lock.message();
    }
}

TEST(DataDirLock, AnotherFileLinkedInItsPlaceIsNeverWritten) {
    // A hard link to a regular file is itself a regular file, so the file type alone, which tells
    // the cases of the test above apart, does not give this one away.
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
        TempDir data, elsewhere;
        const std::string victim = elsewhere.str() + "/victim.txt";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the lock meets it.
        std::ofstream(victim) << "the victim's own words\n";
        if (hard)
            std::filesystem::create_hard_link(victim, data.str() + "/tarvex.lock");
        else
            std::filesystem::create_symlink(victim, data.str() + "/tarvex.lock");
        eng::DataDirLock lock(data.str());
        EXPECT_FALSE(lock.held());
        EXPECT_EQ(ReadBytes(victim), "the victim's own words\n");
    }
}

TEST(DataDirLock, TheLockFileIsTheUsersAlone) {
    TempDir data;
    // Under 022 a file created with 0666 would end up 0644, so finding 0600 shows that the mask
    // did not do the work. The mask belongs to the whole process and is put back afterwards.
    const mode_t old = ::umask(022);
    {
        eng::DataDirLock lock(data.str());
        ASSERT_TRUE(lock.held()) << lock.message();
    }
    ::umask(old);
    struct stat st {};
    // The lock is already released here, so the file has to outlast its holder. lstat looks at the
    // path itself and would not follow a link.
    ASSERT_EQ(::lstat((data.str() + "/tarvex.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
