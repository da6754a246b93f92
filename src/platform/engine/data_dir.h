// The per-user data folder, where the stored settings live when no folder is given:
// $XDG_DATA_HOME/tarvex, else $HOME/.local/share/tarvex, else the same under the home
// directory the user database gives for this user. Never a shared temporary folder: with
// none of these there is no folder, and the caller must say so.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace eng {

// The folder, or empty with the reason in `why`.
std::string PerUserDataDir(std::string* why = nullptr);

// The same from the given values (null or empty: unset); relative paths are ignored, as the
// XDG base directory rules ask.
std::string PerUserDataDirFrom(const char* xdgDataHome, const char* home, const char* userHome,
                               std::string* why = nullptr);

// Makes `folder` and any missing folder above it, each readable by this user only (0700): the
// saved game, the installation id and the events are the player's. A folder already there is
// left as it is. False with `error` set when one cannot be made.
bool MakeDataDir(const std::string& folder, std::error_code& error);

// True for a name of a file the game keeps in its data folder (its stored settings and the
// services' databases with their journals and set-aside copies, the installation id, the
// events, the lock, the window's size): no output option may write over one.
bool IsDataFileName(std::string_view name);

}  // namespace eng
