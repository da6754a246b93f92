#include "platform/local/installation_id.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/engine/data_dir_file.h"

namespace eng::local {

namespace {

// `text` as printable ASCII: any other byte as \xNN, so that a damaged file never puts raw
// bytes (invalid UTF-8, terminal controls) on standard error.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Writes `text` to a new file at `path` readable by this user alone; false when it cannot.
bool WriteNewFile(const std::string& path, const std::string& text) {
    ::unlink(path.c_str());  // a leftover (or a link someone put there) is never written through
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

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
    // Anything but a regular file (a pipe would block the reader) is left alone; a link to
    // nothing is replaced by the new file (the rename moves no data through it).
    std::error_code ec;
    const bool danglingLink = std::filesystem::is_symlink(path, ec) && !std::filesystem::exists(path, ec);
    if (const std::string kind = DataFileKindProblem(path.string()); !kind.empty() && !danglingLink) {
        if (warning)
            *warning = "ANALYTICS: " + path.string() + " cannot be read (" + kind +
                       "); left as it is, and the installation id lasts one run";
        return NewId();
    }
    if (std::filesystem::exists(path, ec)) {
        std::ifstream in(path);
        std::string text;
        std::getline(in, text);
        if (IsId(text)) return text;
        if (warning)
            *warning = "ANALYTICS: " + path.string() + ": line 1: expected 32 hex digits, got '" +
                       Printable(text.substr(0, 40)) + "'; a new installation id replaces it";
    }
    const std::string id = NewId();
    const std::filesystem::path temp = path.string() + ".tmp";
    if (!WriteNewFile(temp.string(), id + "\n")) {
        if (warning) *warning = "ANALYTICS: cannot write " + temp.string() + "; the installation id lasts one run";
        return id;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec && warning)
        *warning =
            "ANALYTICS: cannot store " + path.string() + ": " + ec.message() + "; the installation id lasts one run";
    return id;
}

}  // namespace eng::local
