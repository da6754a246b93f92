// The installation id's file: read when it holds an id, replaced when it holds none, left
// alone when it is no file at all, and kept from other users.
#include "platform/local/installation_id.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/ends_within.h"
#include "support/engine_fixture.h"

using eng::local::InstallationId;
using testing_support::TempDir;

TEST(InstallationIdFile, ANamedPipeInItsPlaceIsReportedAndLeftWithoutBeingOpened) {
    TempDir data;
    const std::string pipe = data.str() + "/installation_id";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a named pipe to read blocks until some process opens it for writing, so a load that
    // opened it would hang here. The time limit turns that into a failure instead of a stuck run.
    ASSERT_TRUE(testing_support::EndsWithin(10, [&] { InstallationId::LoadOrCreate(data.str(), nullptr); }))
        << "waited on the pipe";
    std::string warning;
    const std::string id = InstallationId::LoadOrCreate(data.str(), &warning);
    // The caller still gets a well-formed id, though the pipe keeps the place where it would be
    // stored.
    EXPECT_TRUE(InstallationId::IsId(id));
    EXPECT_NE(warning.find(pipe), std::string::npos) << warning;
    EXPECT_NE(warning.find("named pipe"), std::string::npos) << warning;
    struct stat st {};
    // lstat looks at the name itself, so a link put in the pipe's place would not pass.
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it is";
}

TEST(InstallationIdFile, ADamagedIdIsQuotedAsPrintableTextOnly) {
    TempDir data;
    // The bytes ff and fe can't occur in UTF-8, 1b begins a terminal escape sequence, and c3 opens
    // a two-byte character that the newline cuts short. Each must reach the warning as a \x
    // escape.
    std::ofstream(data.str() + "/installation_id", std::ios::binary) << "ab\xff\xfe\x1b[31mcd\xc3\n";
    std::string warning;
    const std::string id = InstallationId::LoadOrCreate(data.str(), &warning);
    EXPECT_TRUE(InstallationId::IsId(id));
    ASSERT_FALSE(warning.empty());
    for (unsigned char c : warning) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " in: " << warning;
    EXPECT_NE(warning.find("ab\\xff\\xfe\\x1b[31mcd\\xc3"), std::string::npos) << warning;
}

TEST(InstallationIdFile, AMadeIdIsReadableByItsUserAloneAndReadBack) {
    TempDir data;
    // The umask belongs to the whole process, so it is put back straight after the call. Under 022
    // a file made with the usual 0666 would come out as 0644; 0600 shows that the narrower mode
    // was asked for.
    const mode_t old = ::umask(022);
    const std::string id = InstallationId::LoadOrCreate(data.str(), nullptr);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((data.str() + "/installation_id").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string warning;
    EXPECT_EQ(InstallationId::LoadOrCreate(data.str(), &warning), id);
    EXPECT_TRUE(warning.empty()) << warning;
}

TEST(InstallationIdFile, ALinkToNothingIsReplacedNeverWrittenThrough) {
    TempDir data, elsewhere;
    // The target lies in a second folder and is not created, so writing through the link would
    // make it appear there.
    const std::string target = elsewhere.str() + "/made-through-the-link";
    std::filesystem::create_symlink(target, data.str() + "/installation_id");
    std::string warning;
    const std::string id = InstallationId::LoadOrCreate(data.str(), &warning);
    EXPECT_TRUE(warning.empty()) << warning;
    EXPECT_FALSE(std::filesystem::exists(target));
    // symlink_status does not follow links, so this holds just when the link itself has given way
    // to a real file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(data.str() + "/installation_id")));
    EXPECT_EQ(InstallationId::LoadOrCreate(data.str(), &warning), id) << "kept for the next run";
}
