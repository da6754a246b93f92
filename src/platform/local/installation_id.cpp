/*
 * Makes random ids and keeps one in a file of the data folder. A kept line is used again when it
 * passes the format check; otherwise a fresh id goes to a temporary file that is then renamed over
 * the real one. A failed write or rename still yields a usable id.
 */
#include "platform/local/installation_id.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace eng::local {

std::string InstallationId::NewId() {
    std::random_device device;
    std::string id;
    for (int word = 0; word < 4; ++word) {
        // Eight digits and the terminating zero. The padding matters: 0x1a becomes "0000001a", so
        // four words give the 32 characters that IsId asks for.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(device()));
        id += hex;
    }
    return id;
}

bool InstallationId::IsId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string InstallationId::LoadOrCreate(const std::string& dataDir, std::string* warning) {
    if (dataDir.empty()) return NewId();
    const std::filesystem::path path = std::filesystem::path(dataDir) / "installation_id";
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::ifstream in(path);
        std::string text;
        std::getline(in, text);
        if (IsId(text)) return text;
        if (warning)
            *warning = "ANALYTICS: " + path.string() + ": line 1: expected 32 hex digits, got '" + text.substr(0, 40) +
                       "'; a new installation id replaces it";
    }
    const std::string id = NewId();
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        // Flushed before the test, so that a write failure shows here and a partial file is not
        // renamed into place.
        out.flush();
        if (!out) {
            if (warning) *warning = "ANALYTICS: cannot write " + temp.string() + "; the installation id lasts one run";
            return id;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec && warning)
        *warning =
            "ANALYTICS: cannot store " + path.string() + ": " + ec.message() + "; the installation id lasts one run";
    return id;
}

}  // namespace eng::local
