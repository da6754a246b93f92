// A fresh folder for one benchmark, removed afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

// The constructor joins the process id and a counter into a path and makes an empty folder there;
// the destructor deletes it with its contents.
class ScratchDir {
  public:
    ScratchDir() {
        static int n = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("tarvex-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        // Clears leftovers of an earlier process that had the same id.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // With an error_code a failed removal doesn't throw, which would terminate the program
        // from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string str() const { return path_.string(); }
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace bench_support
