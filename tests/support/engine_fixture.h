// Test support: a headless engine with a scratch content folder and a hook recorder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_host.h"
#include "platform/headless/harness.h"

namespace testing_support {

// A temporary folder removed at the end of the test.
class TempDir {
  public:
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one process, as in "tarvex-test-4711-2". An earlier process may have had the
    // same id and left its folder behind, so the path is emptied before it is created.
    TempDir() {
        static int n = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("tarvex-test-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code reports a failed removal there instead of throwing,
        // which in a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Makes the folders on the way to the file and replaces an existing file. The stream is a
    // temporary, so it is flushed and closed before Write returns.
    void Write(const std::string& rel, const std::string& text) const {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

  private:
    std::filesystem::path path_;
};

// Records every hook call as "name:Hook".
inline std::vector<std::string>& Calls() {
    // A static inside an inline function is one object for the whole program, so recorders and
    // tests in different source files share this list.
    static std::vector<std::string> calls;
    return calls;
}

// Logs the hooks that mark a change of state, and only counts those that run over and over, so
// that expected lists do not depend on the number of frames. Set logUpdates when the place of
// Update among the other hooks matters.
class Recorder : public eng::Component {
  public:
    std::string label = "r";
    void Awake() override { Calls().push_back(label + ":Awake"); }
    void OnEnable() override { Calls().push_back(label + ":OnEnable"); }
    void Start() override { Calls().push_back(label + ":Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Calls().push_back(label + ":Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Calls().push_back(label + ":OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ":OnDestroy"); }
    void OnApplicationPause(bool p) override { Calls().push_back(label + (p ? ":Pause" : ":Resume")); }
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    bool logUpdates = false;
};

// A headless engine with an empty content folder (tests write the files they need).
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list outlives a test, so entries of the one before have to be dropped.
        Calls().clear();
        Make();
    }
    void Make(std::function<void(eng::ComponentRegistry&)> reg = nullptr, const std::string& tracePath = "") {
        // Destroys the old engine first; assigning the new one directly would leave both alive for
        // a moment.
        harness.reset();
        eng::HarnessOptions o;
        o.contentDir = content.str();
        o.registerComponents = std::move(reg);
        o.tracePath = tracePath;
        harness = std::make_unique<eng::Harness>(o);
    }
    // A fresh engine whose trace goes to tracePath.
    void MakeTraced(const std::string& tracePath) { Make(nullptr, tracePath); }
    eng::Engine& engine() { return harness->engine(); }
    void Step(int n = 1) { harness->Step(n); }

    // Declared before the harness, so the folder is removed only after the engine has gone.
    TempDir content;
    std::unique_ptr<eng::Harness> harness;
};

}  // namespace testing_support
