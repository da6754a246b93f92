// One game at a time on a data folder: the lock the second one meets.
#include "platform/engine/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/engine_fixture.h"

using testing_support::TempDir;

TEST(DataDirLock, ASecondHolderOfTheSameFolderIsRefusedUntilTheFirstLetsGo) {
    TempDir data;
    {
        eng::DataDirLock first(data.str());
        ASSERT_TRUE(first.held()) << first.message();
        eng::DataDirLock second(data.str());
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
        EXPECT_NE(second.message().find(data.str()), std::string::npos) << second.message();
        EXPECT_NE(second.message().find(std::to_string(::getpid())), std::string::npos)
            << "names the holder: " << second.message();
        TempDir other;
        EXPECT_TRUE(eng::DataDirLock(other.str()).held()) << "another folder is free";
    }
    EXPECT_TRUE(eng::DataDirLock(data.str()).held());
}

TEST(DataDirLock, AKilledHolderLeavesNoStaleLock) {
    TempDir data;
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
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y') << "the other process holds the folder";
    EXPECT_TRUE(eng::DataDirLock(data.str()).busy());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(eng::DataDirLock(data.str()).held()) << "free again once the holder is gone";
    for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
}
