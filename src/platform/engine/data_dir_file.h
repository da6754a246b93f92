// The files the game keeps in its data folder: only regular files are ever opened (a named
// pipe would block the opener forever, a directory or a device is nobody's save), and the
// files the game makes are the player's alone (0600).
#pragma once

#include <string>

namespace eng {

// Empty when `path` is missing or a regular file (a link is followed); otherwise what is
// there instead, as "it is a named pipe", for a message.
std::string DataFileKindProblem(const std::string& path);

// What stands at `path` itself (a link is not followed), as "it is a symbolic link".
std::string DescribeWhatIsAt(const std::string& path);

// Makes `path` as an empty file readable and writable by this user only, when nothing is
// there; leaves anything already there as it is. False when it could not be made.
bool CreatePrivateFile(const std::string& path);

}  // namespace eng
