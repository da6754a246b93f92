// Test support: the shipped game binary (built next to the tests) run as a process of its
// own (no shell), with its standard error kept in a file for the test to read.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/sqlite_file.h"

extern char** environ;

namespace testing_support {

inline std::filesystem::path GameBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tarvex";
}

struct ProcessOptions {
    std::string binary;                 // the program to run; empty = GameBinary()
    std::vector<std::string> unsetEnv;  // names removed from the environment
    std::vector<std::string> extraEnv;  // NAME=VALUE entries added to it
    std::optional<uid_t> uid;           // run as this user (the test must be root)
    bool standardOutputToo = false;     // standard output goes to the same file (else nowhere)
};

class GameProcess {
  public:
    GameProcess(const std::vector<std::string>& args, const std::string& stderrPath, const ProcessOptions& o = {})
        : stderrPath_(stderrPath) {
        // Everything the child needs is made before the fork.
        std::vector<std::string> argStore{o.binary.empty() ? GameBinary().string() : o.binary};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e) {
            bool drop = false;
            for (const std::string& n : o.unsetEnv)
                drop = drop || (std::strncmp(*e, n.c_str(), n.size()) == 0 && (*e)[n.size()] == '=');
            if (!drop) envp.push_back(*e);
        }
        std::vector<std::string> extraStore = o.extraEnv;
        for (std::string& e : extraStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(o.standardOutputToo ? err : null, 1);
            ::dup2(err, 2);
            if (o.uid && ::setuid(*o.uid) != 0) ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(err);
        ::close(null);
    }
    ~GameProcess() {
        if (pid_ > 0 && !waited_) {
            Kill();
            Wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Kill() { ::kill(pid_, SIGKILL); }
    // The exit code, or minus the signal that ended the process.
    int Wait() {
        if (!waited_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            waited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
        }
        return code_;
    }
    // The exit code as Wait gives it, or none when the process is still running after
    // `seconds` of real time (it is then killed): for runs that must not hang.
    std::optional<int> WaitAtMost(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!waited_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                Kill();
                Wait();
                return std::nullopt;
            }
            ::usleep(10000);  // polling a real process, not timing the game
        }
        return code_;
    }
    std::string StandardError() const { return ReadBytes(stderrPath_); }

  private:
    std::string stderrPath_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int code_ = 0;
};

}  // namespace testing_support
