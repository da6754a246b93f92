/*
 * Puts into words what stands at a path, so that callers can refuse anything but a regular file,
 * and creates empty files private to the user.
 */
#include "platform/engine/data_dir_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

std::string KindOf(mode_t mode) {
    // The symbolic link answer can only come from DescribeWhatIsAt, which uses lstat; the stat in
    // DataFileKindProblem has already followed any link.
    if (S_ISREG(mode)) return "it is a regular file";
    if (S_ISLNK(mode)) return "it is a symbolic link";
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISFIFO(mode)) return "it is a named pipe";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    return "it is not a regular file";
}

}  // namespace

std::string DataFileKindProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            // Missing, or a link to nothing: the opener makes the file, but never through a link.
            if (::lstat(path.c_str(), &st) == 0) return "it is a symbolic link to nothing";
            return "";
        }
        return std::strerror(errno);
    }
    return S_ISREG(st.st_mode) ? "" : KindOf(st.st_mode);
}

std::string DescribeWhatIsAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::strerror(errno);
    return KindOf(st.st_mode);
}

bool CreatePrivateFile(const std::string& path) {
    // O_EXCL makes the test for an existing file and the creation one step, so nothing can slip in
    // between and be opened instead.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Something already there counts as success, whatever its kind; DataFileKindProblem is what
    // tells a regular file from the rest.
    if (fd < 0) return errno == EEXIST;
    ::close(fd);
    return true;
}

}  // namespace eng
