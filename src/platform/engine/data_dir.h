// The per-user data folder, where the stored settings live when no folder is given:
// $XDG_DATA_HOME/tarvex, else $HOME/.local/share/tarvex, else the same under the home
// directory the user database gives for this user. Never a shared temporary folder: with
// none of these there is no folder, and the caller must say so.
#pragma once

#include <string>

namespace eng {

// The folder, or empty with the reason in `why`.
std::string PerUserDataDir(std::string* why = nullptr);

// The same from the given values (null or empty: unset); relative paths are ignored, as the
// XDG base directory rules ask.
std::string PerUserDataDirFrom(const char* xdgDataHome, const char* home, const char* userHome,
                               std::string* why = nullptr);

}  // namespace eng
