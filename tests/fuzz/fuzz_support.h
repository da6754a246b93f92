// Shared by the fuzz targets: what a refusal of bad content must look like, and a scratch
// content folder in which a fuzzed scene or template sits beside the game's own templates.
//
// A target returns normally when the input is read or refused with a runtime_error
// (eng::ContentError is one) whose message names the file. Anything else is a finding:
// another exception type escapes to std::terminate, a broken rule calls Finding, and the
// sanitizers report memory errors and undefined behaviour; libFuzzer keeps the input.
#pragma once

#include <build_config.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fuzz_support {

[[noreturn]] inline void Finding(const std::string& why) {
    std::fprintf(stderr, "FINDING: %s\n", why.c_str());
    std::abort();
}

// A refusal says where: its message names the file that was read.
inline void CheckRefusal(const std::runtime_error& e, const std::string& file) {
    const std::string message = e.what();
    if (message.find(file) == std::string::npos) Finding("a refusal that does not name '" + file + "': " + message);
}

// A content folder under the temporary folder, removed at exit: the game's templates and
// animators are linked in, scene 0 is scenes/fuzz.json, and the target writes its file into
// it for each input.
class ScratchContent {
  public:
    ScratchContent() {
        namespace fs = std::filesystem;
        path_ = fs::temp_directory_path() / ("tarvex-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_ / "scenes");
        fs::create_directories(path_ / "templates");
        const fs::path content(TARVEX_CONTENT_DIR);
        for (const auto& entry : fs::directory_iterator(content / "templates"))
            fs::create_symlink(entry.path(), path_ / "templates" / entry.path().filename());
        fs::create_directory_symlink(content / "animators", path_ / "animators");
        Write("scenes/build.json", R"({"scenes": ["fuzz.json"]})");
    }
    ~ScratchContent() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    std::string str() const { return path_.string(); }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream out(path_ / rel, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) Finding("cannot write " + (path_ / rel).string());
    }

  private:
    std::filesystem::path path_;
};

}  // namespace fuzz_support
