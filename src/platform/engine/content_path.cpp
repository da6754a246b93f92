/*
 * Turns a file name found in content into a path below a folder, or into a refusal with its
 * reason. ContentPathIn does the work in two passes, first on the text of the path and then on the
 * disk with links followed. The two wrappers differ in how they report: one throws a ContentError,
 * the other fails through the LinkContext. Both take an empty result as the sign of refusal and
 * use `why` for the message alone.
 */
#include "platform/engine/content_path.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/application.h"
#include "platform/engine/content_value.h"
#include "platform/engine/field_codec.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// True when `p` is `root` or below it; both in normal form.
bool Within(const fs::path& root, const fs::path& p) {
    // Compares whole components, not characters: "/data/content2" is not within "/data/content",
    // though the text begins the same.
    auto r = root.begin();
    auto q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;  // the trailing "" of "dir/"
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}

}  // namespace

std::string ContentPathIn(const std::string& folder, const std::string& entry, std::string& why) {
    why.clear();
    if (entry.empty()) {
        why = "is empty";
        return "";
    }
    if (entry.find('\0') != std::string::npos || entry.find('\\') != std::string::npos) {
        why = "holds a NUL or a backslash";
        return "";
    }
    const fs::path name(entry);
    if (name.has_root_path()) {
        why = "is an absolute path; content names files inside " + folder;
        return "";
    }
    const fs::path root = fs::path(folder).lexically_normal();
    // With folder "content", the entry "a/../../b" folds to "b", which is "../b" seen from the
    // root, and its leading ".." refuses it. An entry such as "a/.." folds to the folder itself,
    // seen as ".", and is refused too.
    const fs::path joined = (root / name).lexically_normal();
    // Lexically first: "a/../../b" leaves the folder whatever is on the disk.
    const fs::path rel = joined.lexically_relative(root);
    if (rel.empty() || *rel.begin() == ".." || rel == ".") {
        why = "leads outside " + folder;
        return "";
    }
    // Then on the disk: a link inside the folder may point out of it.
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    // weakly_canonical resolves the leading part that exists and only normalizes the rest, so an
    // entry whose file does not exist yet still passes; opening it is where that shows.
    const fs::path realFile = ec ? fs::path() : fs::weakly_canonical(joined, ec);
    if (!ec && !Within(realRoot, realFile)) {
        why = "leads outside " + folder + " (through a symbolic link, to " + realFile.string() + ")";
        return "";
    }
    return joined.string();
}

std::string RequireContentPath(const std::string& folder, const std::string& entry, const std::string& file,
                               const std::string& field) {
    std::string why;
    std::string path = ContentPathIn(folder, entry, why);
    if (path.empty()) throw ContentError("CONTENT: " + file + ": " + field + " '" + entry + "' " + why);
    return path;
}

void CheckContentFile(const std::string& entry, const LinkContext& c) {
    if (entry.empty()) return;
    std::string why;
    if (ContentPathIn(Application::contentPath(), entry, why).empty())
        c.Fail("a file inside the content folder ('" + entry + "' " + why + ")");
}

}  // namespace eng
