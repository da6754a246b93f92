// TraceFile: the run's trace written to a file (--trace FILE): every trace line and every
// debug-log line as a JSON line, closed by an "end" line. Opened before the engine exists, so
// that a file that cannot be written is refused before anything starts.
#pragma once

#include <fstream>
#include <string>

namespace eng {

class Engine;

class TraceFile {
  public:
    // Opens (truncates) path; throws std::runtime_error when it cannot be written.
    explicit TraceFile(const std::string& path);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Starts writing engine's trace and log into the file.
    void Attach(Engine& engine);
    // Writes the "end" line and closes the file; call it while the engine is still there
    // (a file never finished, after an error, just closes without its "end" line).
    void Finish();

  private:
    std::ofstream out_;
    Engine* engine_ = nullptr;
    int logSubscription_ = 0;
};

}  // namespace eng
