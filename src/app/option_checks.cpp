/*
 * Builds the validators that the command line attaches to its options, plus two plain string
 * helpers and one check of an output path against the data folder. A validator factory returns a
 * CLI11 object wrapping a lambda, which runs later, when an option's text is parsed; an empty
 * result accepts the text and anything else is the refusal shown to the user. The number, level
 * and time checks also replace the text through its reference, while the others leave it as typed.
 * Nothing is shared between checks, so they can be attached in any order.
 */
#include "app/option_checks.h"

#include <fmt/format.h>

#include <filesystem>
#include <limits>
#include <optional>

#include "app/dev_preview.h"
#include "app/game_options.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/engine/data_dir.h"
#include "platform/engine/read_number.h"
#include "platform/local/http_url.h"
#include "platform/local/remote_source.h"

// Splits at the first x, so in "540x960x2" the height part is "960x2" and fails to read as a whole
// number. A missing side leaves an empty part. `out` is written only when both sides are good, so
// a caller's value survives a refusal.
bool ParseWindowSize(const std::string& s, glm::ivec2& out) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    const eng::IntegerRead w = eng::ReadInteger(std::string_view(s).substr(0, x), 1, kMaxWindowSide);
    const eng::IntegerRead h = eng::ReadInteger(std::string_view(s).substr(x + 1), 1, kMaxWindowSide);
    if (!w.ok() || !h.ok()) return false;
    out = {static_cast<int>(w.value), static_cast<int>(h.value)};
    return true;
}

// The lambda holds its own copies of `inRange` and `rule`, because it runs after this function has
// returned.
CLI::Validator NumberCheck(std::function<bool(double)> inRange, std::string rule) {
    return CLI::Validator(
        [inRange, rule](std::string& text) -> std::string {
            const double big = std::numeric_limits<double>::max();
            // The widest finite range is passed here so that the real limit is left to `inRange`,
            // which can express what a plain pair of bounds can't, such as an open end.
            const eng::NumberRead r = eng::ReadNumber(text, -big, big);
            if (!r.ok()) return r.error;
            if (!inRange(r.value)) return rule + "; got " + text;
            // fmt's default form is the shortest text that reads back as the same double, so
            // rewriting loses no precision.
            text = fmt::format("{}", r.value);
            return "";
        },
        "");
}

CLI::Validator IntegerCheck(int64_t lo, int64_t hi, std::string rule, std::string hiddenName) {
    return CLI::Validator(
        [lo, hi, rule, hiddenName](std::string& text) -> std::string {
            const eng::IntegerRead r = eng::ReadInteger(text, lo, hi);
            if (r.ok()) {
                text = std::to_string(r.value);
                return "";
            }
            // `rule` replaces the reader's own message only for a number outside lo to hi; text
            // that isn't a whole number keeps `r.error`, as does an empty `rule`.
            const std::string why = r.outOfRange && !rule.empty() ? rule + "; got " + text : r.error;
            return hiddenName.empty() ? why : hiddenName + ": " + why;
        },
        "");
}

CLI::Validator LevelCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const eng::IntegerRead r = eng::ReadInteger(text, 1, GameOptions::kMaxLevel);
            if (r.ok()) {
                text = std::to_string(r.value);
                return "";
            }
            if (!r.outOfRange) return r.error;
            // Tells which end was missed: "-3" is caught by its sign, and "0" by a second read
            // that accepts only zero. What remains is above kMaxLevel, so that message names the
            // upper limit too.
            const bool low = text[0] == '-' || eng::ReadInteger(text, 0, 0).ok();
            if (low) return "levels are numbered from 1; got " + text;
            return "levels are numbered from 1 to " + std::to_string(GameOptions::kMaxLevel) + "; got " + text;
        },
        "");
}

CLI::Validator AdKeyCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (eng::IsWellFormedAdKey(text)) return "";
            return "expects the ad network's application key, 9 lower-case hexadecimal digits (0-9, a-f), e.g. "
                   "7c1e4a09d; got '" +
                   text + "'";
        },
        "");
}

CLI::Validator PreviewCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (DevPreview::Find(text)) return "";
            return "unknown preview '" + text + "'; known: " + DevPreview::Names();
        },
        "");
}

CLI::Validator WindowCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            glm::ivec2 size;
            if (ParseWindowSize(text, size)) return "";
            return "expects WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide) + ", e.g. 540x960; got '" +
                   text + "'";
        },
        "");
}

CLI::Validator ContentDirCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            // With an error code these queries return false instead of throwing, so a path that
            // can't be examined is refused like a missing one.
            if (!std::filesystem::is_directory(text, ec)) return "'" + text + "' is not a folder";
            if (!std::filesystem::is_regular_file(std::filesystem::path(text) / "scenes" / "build.json", ec))
                return "'" + text + "' holds no scenes/build.json; it is not a content folder";
            return "";
        },
        "");
}

CLI::Validator DataDirCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            // Existence is asked first so that a folder not made yet passes.
            if (std::filesystem::exists(text, ec) && !std::filesystem::is_directory(text, ec))
                return "'" + text + "' is not a folder";
            return "";
        },
        "");
}

std::string OutputOverDataFile(const std::string& path, const std::string& dataDir) {
    namespace fs = std::filesystem;
    if (path.empty() || dataDir.empty()) return "";
    std::error_code ec;
    // Links and dots resolved, the file itself or its folder not yet made included.
    const fs::path out = fs::weakly_canonical(fs::absolute(path), ec);
    const fs::path dir = fs::weakly_canonical(fs::absolute(dataDir), ec);
    // Catches a data file by its resolved name even before it exists. With data folder "save", the
    // path "save/../save/notes.txt" resolves into that folder, but is refused only if
    // IsDataFileName knows "notes.txt".
    if (out.parent_path() == dir && eng::IsDataFileName(out.filename().string()))
        return "'" + path + "' is the data folder's " + out.filename().string() + "; writing it would destroy it";
    // A file that doesn't exist yet can't be a second name for an existing one, so the folder scan
    // is skipped.
    if (!fs::is_regular_file(out, ec)) return "";
    // Another name for one of them (a hard link).
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (eng::IsDataFileName(e.path().filename().string()) && fs::equivalent(e.path(), out, ec))
            return "'" + path + "' is the data folder's " + e.path().filename().string() +
                   " by another name; writing it would destroy it";
    return "";
}

CLI::Validator SettingCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            GameOptions::Setting setting;
            std::string why;
            // The parsed setting is dropped here; this only tests the text, so whoever uses the
            // option has to parse it again.
            return GameOptions::ParseSetting(text, setting, why) ? "" : why;
        },
        "");
}

CLI::Validator NowCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::string why;
            const std::optional<int64_t> t = ReadNow(text, why);
            if (!t) return why;
            // Later conversion sees a plain integer, whatever form ReadNow accepted.
            text = std::to_string(*t);
            return "";
        },
        "");
}

CLI::Validator RemoteConfigCheck() {
    return CLI::Validator([](std::string& text) -> std::string { return eng::local::RemoteSource::Check(text); }, "");
}

CLI::Validator UploadUrlCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::string why;
            if (!eng::local::HttpUrl::Parse(text, &why)) return "'" + text + "': " + why;
            return "";
        },
        "");
}

std::string FailStatusNames() {
    std::string names;
    // Counts from 1 up to UnavailableOther, so it relies on the statuses being numbered without
    // gaps and on that one staying last; a status added after it would be missing from the list.
    for (int i = 1; i <= static_cast<int>(eng::DependencyStatus::UnavailableOther); ++i)
        names +=
            std::string(names.empty() ? "" : ", ") + eng::DependencyStatusName(static_cast<eng::DependencyStatus>(i));
    return names;
}

CLI::Validator FailStatusCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto status = eng::DependencyStatusFromName(text);
            // A known name isn't enough: Available is refused as well, since the option takes only
            // failures.
            if (status && *status != eng::DependencyStatus::Available) return "";
            return "expects one of " + FailStatusNames() + "; got '" + text + "'";
        },
        "");
}
