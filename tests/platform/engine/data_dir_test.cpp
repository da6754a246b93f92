// The per-user data folder: where the save goes when no --data-dir is given.
#include "platform/engine/data_dir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/headless/headless_backend.h"

namespace {

// Sets or removes an environment variable for one test and puts it back afterwards.
class EnvVar {
  public:
    // A null value removes the variable, while an empty string sets it to empty. The old value is
    // copied because a later setenv may invalidate the pointer getenv returned; name is kept as a
    // bare pointer and must outlive the object.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An unset variable and one set to empty stay distinct: old_ is disengaged only for the first,
    // which is removed again.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataDir, PrefersXdgDataHomeThenHomeThenTheUsersHomeDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* userHome;  // from the user database
        const char* expected;  // empty: there is none
    };
    // Null, empty and relative values of the first two columns are passed over for the next
    // source. With xdg "relative/data" and home "/home/p", the result comes from home.
    const Case cases[] = {
        {"/x/data", "/home/p", "/home/pw", "/x/data/tarvex"},
        {nullptr, "/home/p", "/home/pw", "/home/p/.local/share/tarvex"},
        {"", "/home/p", "/home/pw", "/home/p/.local/share/tarvex"},
        {"relative/data", "/home/p", "/home/pw", "/home/p/.local/share/tarvex"},  // must be absolute
        {nullptr, nullptr, "/home/pw", "/home/pw/.local/share/tarvex"},
        {"", "", "/home/pw", "/home/pw/.local/share/tarvex"},
        {nullptr, "relative", "/home/pw", "/home/pw/.local/share/tarvex"},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " | " + (c.home ? c.home : "(unset)") + " | " +
                     (c.userHome ? c.userHome : "(none)"));
        std::string why;
        EXPECT_EQ(eng::PerUserDataDirFrom(c.xdg, c.home, c.userHome, &why), c.expected);
        // An empty expected path marks the rows with no usable source; there the reason must name
        // both variables the user could set.
        if (*c.expected == 0) {
            EXPECT_NE(why.find("HOME"), std::string::npos) << why;
            EXPECT_NE(why.find("XDG_DATA_HOME"), std::string::npos) << why;
        }
    }
}

TEST(DataDir, WithoutHomeOrXdgDataHomeTheSaveStaysInTheUsersOwnFolder) {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    // getpwuid reads the user database, not the environment, so it still knows the home directory
    // with HOME removed.
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_TRUE(pw && pw->pw_dir && *pw->pw_dir) << "the test user has a home directory";
    const std::filesystem::path expected = std::filesystem::path(pw->pw_dir) / ".local/share/tarvex";
    const std::string dir = eng::HeadlessBackend().DefaultDataDir();
    EXPECT_EQ(dir, expected.string());
    const std::string temp = std::filesystem::temp_directory_path().string();
    // rfind with position 0 matches only at the start, so a result of 0 would mean that dir begins
    // with the temporary folder's path.
    EXPECT_NE(dir.rfind(temp, 0), 0u) << "not in the shared temporary folder " << temp;
}
