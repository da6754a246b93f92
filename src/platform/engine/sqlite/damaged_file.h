// Setting a damaged SQLite file aside: the file, with its -wal and -shm, is moved to
// <file>.corrupt-<unix time>, or <file>.corrupt-<unix time>-<n> when an earlier copy has that
// name (a copy is never replaced), so that a fresh file can be started in its place and the
// damaged one is kept for a look.
#pragma once

#include <string>

namespace eng {

// True with `aside` the name the file now has; false with `error` saying why it could not be
// moved (the file is then where it was).
bool SetAsideDamagedFile(const std::string& path, std::string& aside, std::string& error);

}  // namespace eng
