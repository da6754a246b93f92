// Test support: a file of JSON lines (a trace, the analytics event file) read back whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

// Every non-empty line of the file, parsed; `kind` keeps only the trace lines of that kind.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path, const std::string& kind = "") {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        nlohmann::json j = nlohmann::json::parse(line);
        if (kind.empty() || j.value("kind", "") == kind) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace testing_support
