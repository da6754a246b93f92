// Command-line checks. CLI11 prints a refusal as "--option: <what the check returned>".
// A check that accepts rewrites the text as the number it read, so that CLI11's own
// conversion sees exactly that number.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "app/window_geometry.h"

constexpr int kMaxWindowSide = WindowGeometry::kMaxSide;  // screen coordinates

// Reads "WxH" (or "WXH"): two whole numbers from 1 to kMaxWindowSide, nothing else.
bool ParseWindowSize(const std::string& s, glm::ivec2& out);

// A decimal number (see eng::ReadNumber) for which `inRange` holds; `rule` says which.
CLI::Validator NumberCheck(std::function<bool(double)> inRange, std::string rule);
// A whole number from lo to hi; `rule` says which. CLI11 leaves the option's name out of the
// refusal for hidden options, so those pass it as `hiddenName`.
CLI::Validator IntegerCheck(int64_t lo, int64_t hi, std::string rule, std::string hiddenName = "");
CLI::Validator LevelCheck();
CLI::Validator AdKeyCheck();
CLI::Validator PreviewCheck();
CLI::Validator WindowCheck();
// A folder the game reads from: it must be there and hold the scene list.
CLI::Validator ContentDirCheck();
// The settings folder is made when missing, but a file of that name is refused.
CLI::Validator DataDirCheck();
// Empty when the output file `path` may be written; otherwise why not: it is one of the files
// the game keeps in `dataDir` (by name, through a link, or as a hard link to one), which
// writing would destroy.
std::string OutputOverDataFile(const std::string& path, const std::string& dataDir);
// A stored setting, KEY=VALUE (see GameOptions::ParseSetting).
CLI::Validator SettingCheck();
CLI::Validator NowCheck();
CLI::Validator RemoteConfigCheck();
CLI::Validator UploadUrlCheck();
// The failing statuses of a dependency check, "UnavailableDisabled, ...".
std::string FailStatusNames();
CLI::Validator FailStatusCheck();
