/*
 * Decides which folders the running binary reads its content and generated assets from, and
 * whether an installed set of them is usable. The overload without arguments resolves the
 * executable's path and passes it to the other, which compares the executable's folder with the
 * build folder. A match returns the configured folders at once, with no manifest check. Otherwise
 * the data root is derived from the executable's folder and CheckManifest compares the listed
 * sizes with the disk, stopping at the first mismatch. Problems are handed back as text, with an
 * empty string meaning none.
 */
#include "platform/engine/game_files.h"

#include <fstream>
#include <system_error>

#include "build_config.h"
#include "platform/engine/data_dir_file.h"
#include "platform/engine/read_number.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Compares the folders on disk, not their spelling, so a symlink to the build folder matches too.
// A folder that cannot be examined counts as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// A manifest path stays inside the tree: relative, no "..", no empty parts.
bool InsideTree(const fs::path& p) {
    if (p.empty() || p.is_absolute()) return false;
    // A trailing slash yields an empty last part, so "audio/" is refused; "a/../b" is refused too,
    // although it would stay inside.
    for (const fs::path& part : p)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

}  // namespace

std::string CheckManifest(const fs::path& root) {
    const fs::path manifest = root / "MANIFEST";
    std::ifstream in(manifest, std::ios::binary);
    if (!in) return manifest.string() + " is missing";
    std::string line;
    int lineNo = 0;
    int files = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        // Only the first space separates, so a path may hold spaces: "12 audio/a b.ogg" gives size
        // 12 and path "audio/a b.ogg".
        const size_t space = line.find(' ');
        const std::string where = manifest.string() + " line " + std::to_string(lineNo);
        if (space == std::string::npos) return where + " is not 'SIZE PATH'";
        const IntegerRead size = ReadInteger(std::string_view(line).substr(0, space), 0, INT64_MAX);
        const fs::path rel = line.substr(space + 1);
        if (!size.ok() || !InsideTree(rel)) return where + " is not 'SIZE PATH' with a path inside the tree";
        const fs::path file = root / rel;
        std::error_code ec;
        const auto actual = fs::file_size(file, ec);
        if (ec) {
            const std::string kind = DataFileKindProblem(file.string());
            return file.string() + (kind.empty() ? " is missing" : " is listed as a file, but " + kind);
        }
        if (static_cast<int64_t>(actual) != size.value)
            return file.string() + " has " + std::to_string(actual) + " bytes, the install wrote " +
                   std::to_string(size.value);
        ++files;
    }
    // A manifest that is empty or holds only "#" lines has verified nothing, so it must not pass.
    if (files == 0) return manifest.string() + " lists no files";
    return "";
}

GameFiles LocateGameFiles(const fs::path& exe, const fs::path& buildDir) {
    GameFiles f;
    const fs::path bin = exe.parent_path();
    if (SameFolder(bin, buildDir)) {
        f.contentDir = TARVEX_CONTENT_DIR;
        f.generatedDir = TARVEX_GENERATED_DIR;
        return f;
    }
    // Set before the checks, so a result that carries an error still tells that it concerns an
    // installed tree.
    f.installed = true;
    const fs::path root = (bin / TARVEX_DATA_FROM_BIN).lexically_normal();
    f.contentDir = (root / "content").string();
    f.generatedDir = (root / "generated").string();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        f.error = "the game's files are missing: there is no folder " + root.string() + " (an installed " +
                  exe.filename().string() + " keeps them in " + TARVEX_DATA_FROM_BIN +
                  " from its own folder); reinstall the game";
        return f;
    }
    if (const std::string why = CheckManifest(root); !why.empty())
        f.error = "the installed game is damaged: " + why + "; reinstall the game";
    return f;
}

GameFiles LocateGameFiles() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        GameFiles f;
        f.error = "cannot tell where the game is installed: /proc/self/exe cannot be read (" + ec.message() + ")";
        return f;
    }
    return LocateGameFiles(exe, TARVEX_BUILD_DIR);
}

}  // namespace eng
