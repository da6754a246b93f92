// The events' file writer: never waits on something that is no file, and keeps the newest
// events within its size limit by rotating the file.
#include "platform/local/event_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "support/engine_fixture.h"

using eng::local::EventFileWriter;
using testing_support::TempDir;

namespace {

// Each test gives an EventFileWriter a path in a temporary folder, appends lines, closes the
// writer and then examines what is on disk. The path starts out as a named pipe, as nothing at all
// or as a dangling symbolic link, and the writer has to report the first and last through
// problem() without changing them. Files are read after Close, since lines are written in the
// background and may not be there earlier.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(EventFileWriterFiles, ANamedPipeIsReportedAndClosingDoesNotWaitOnIt) {
    TempDir data;
    const std::string pipe = data.str() + "/analytics.jsonl";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Should the writer block on the pipe, opening its other end after a while frees it, so
    // that the test fails instead of hanging.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    // Opening a pipe for writing blocks until a reader exists, while a non-blocking open for
    // reading returns at once; that is how this thread can release a stuck writer.
    std::thread rescue([&] {
        std::unique_lock lock(m);
        // True means the test finished within 10 s and no rescue is needed; false means the time
        // ran out.
        if (cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        // The read end stays open until the test is done, so that a released writer still has a
        // reader.
        cv.wait(lock, [&] { return done; });
        if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    std::string problem;
    {
        EventFileWriter writer(pipe);
        writer.Append("{\"event\":1}");
        writer.Close(2.0);
        problem = writer.problem();
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    {
        // Set under the mutex, so the rescue thread cannot test the flag, miss the notification
        // and sleep on.
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_all();
    rescue.join();
    // The 2 s allowed to Close, plus half a second of slack.
    EXPECT_LT(took, 2.5) << "the writer waited on the pipe";
    EXPECT_NE(problem.find("named pipe"), std::string::npos) << problem;
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(EventFileWriterFiles, AFullFileIsRotatedKeepingTheNewestLinesWholeAndInOrder) {
    TempDir data;
    const std::string path = data.str() + "/analytics.jsonl";
    constexpr uint64_t kLimit = 1000;
    std::vector<std::string> all;
    {
        EventFileWriter writer(path, 100000, kLimit);
        for (int i = 0; i < 200; ++i) {
            // Padding of 0 to 16 characters varies the line length, so the limit is reached at
            // different points within a line.
            all.push_back("{\"seq\":" + std::to_string(i) + ",\"pad\":\"" + std::string(i % 17, 'x') + "\"}");
            writer.Append(all.back());
            if (i % 3 == 2) {
                // With i = 2 this waits for 3 lines. The last two lines, 198 and 199, are left for
                // Close to write.
                ASSERT_TRUE(writer.WaitWritten(i + 1, 10.0));  // batches of three
            }
        }
        writer.Close(10.0);
        EXPECT_EQ(writer.written(), all.size());
        // All lines with their newlines come to 5664 bytes; at 1000 bytes a file that takes at
        // least six files, so five rotations.
        EXPECT_GE(writer.rotations(), 5u);
        EXPECT_TRUE(writer.problem().empty()) << writer.problem();
    }
    const uint64_t older = std::filesystem::file_size(path + ".1");
    const uint64_t newer = std::filesystem::file_size(path);
    EXPECT_LE(older, kLimit);
    EXPECT_LE(newer, kLimit);
    EXPECT_FALSE(std::filesystem::exists(path + ".2")) << "one older file is kept";
    // The older file is read first, which puts the kept lines in the order they were appended.
    std::vector<std::string> kept = Lines(path + ".1");
    for (const std::string& l : Lines(path)) kept.push_back(l);
    ASSERT_FALSE(kept.empty());
    ASSERT_LE(kept.size(), all.size());
    // The last kept.size() lines appended. Equality with them shows that no line was lost or split
    // where the file was rotated.
    const std::vector<std::string> newest(all.end() - static_cast<long>(kept.size()), all.end());
    EXPECT_EQ(kept, newest) << "the newest lines, whole and in order";
    EXPECT_GT(older + newer, kLimit / 2) << "about the limit's worth kept";
    struct stat st {};
    for (const std::string& p : {path, path + ".1"}) {
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        // Neither group nor others may have any access, and rotation must not loosen that.
        EXPECT_EQ(st.st_mode & 077, 0u) << p;
    }
}

TEST(EventFileWriterFiles, AFileUnderTheLimitIsAppendedToAcrossRuns) {
    TempDir data;
    const std::string path = data.str() + "/analytics.jsonl";
    // Three lines of 10 bytes each stay far below the limit of 1000.
    for (int run = 0; run < 3; ++run) {
        EventFileWriter writer(path, 100000, 1000);
        writer.Append("{\"run\":" + std::to_string(run) + "}");
        writer.Close(10.0);
    }
    EXPECT_EQ(Lines(path), (std::vector<std::string>{"{\"run\":0}", "{\"run\":1}", "{\"run\":2}"}));
    EXPECT_FALSE(std::filesystem::exists(path + ".1"));
}

TEST(EventFileWriterFiles, NothingIsMadeThroughALinkToNothing) {
    TempDir data, elsewhere;
    // The folder exists and the file does not, so a writer that followed the link would succeed in
    // creating it.
    const std::string target = elsewhere.str() + "/made-through-the-link";
    std::filesystem::create_symlink(target, data.str() + "/analytics.jsonl");
    EventFileWriter writer(data.str() + "/analytics.jsonl");
    writer.Append("{}");
    writer.Close(10.0);
    EXPECT_NE(writer.problem().find("symbolic link"), std::string::npos) << writer.problem();
    EXPECT_FALSE(std::filesystem::exists(target));
}
