// Game files: where the running binary finds its content and its generated assets (sprites,
// sounds). A binary in the build tree reads the source tree's content/ and the build's
// generated/; an installed one reads <prefix>/share/tarvex beside its own bin/ folder, found
// from /proc/self/exe, so the installed tree works wherever it is put. The install writes a
// MANIFEST there (one "SIZE PATH" line per file); a file that is missing or has another size
// means the install is damaged, and the game says so instead of starting with half its files.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

struct GameFiles {
    std::string contentDir;    // scenes/, templates/, levels/, animators/
    std::string generatedDir;  // sprites/, audio/
    bool installed = false;    // read from an installed tree (else the build tree's folders)
    std::string error;         // why the install cannot be used; empty when it can
    bool ok() const { return error.empty(); }
};

// The files of the binary at `exe` (its real path). `buildDir` is the build tree's binary
// folder: a binary there uses the build's own folders.
GameFiles LocateGameFiles(const std::filesystem::path& exe, const std::filesystem::path& buildDir);

// The same for the running binary and the build tree this engine was configured in.
GameFiles LocateGameFiles();

// Checks an installed tree against its MANIFEST; returns why it is damaged, or empty.
std::string CheckManifest(const std::filesystem::path& root);

}  // namespace eng
