#include "platform/DurableFiles.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::platform {

namespace {

// Flushes the open descriptor and closes it; false when it was not open or the flush failed.
bool syncAndClose(int fd) {
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The name of the file whose writer `name` belongs to: `<stem><mark><pid>-<tag>`, `name` cut at
// the '-' that ends the tag, when `name` has that form and `ownStem` accepts its stem.
std::optional<std::string_view> writersFileOf(
    std::string_view name, std::string_view mark,
    const std::function<bool(std::string_view)>& ownStem) {
    const auto at = name.find(mark);
    if (at == std::string_view::npos || !ownStem(name.substr(0, at))) return std::nullopt;
    const std::string_view rest = name.substr(at + mark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end == rest.data() || pid <= 0) return std::nullopt;
    if (end == rest.data() + rest.size() || *end != '-') return std::nullopt;
    return name.substr(0, name.find('-', static_cast<std::size_t>(end - name.data()) + 1));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether no writer holds `file`, a HeldNewFile's name: it is missing, or its lock was free. Then
// `*held` is the descriptor that now holds the lock (-1 when missing), to close once what the
// writer left is removed, so that a writer that made the file a moment ago and locks it next
// finds its name gone, not removed after it checked. A name that now belongs to another file
// than the one locked (made anew by its writer) is held.
bool abandoned(const std::filesystem::path& file, int* held) {
    *held = -1;
    // Non-blocking, so that a pipe put under such a name cannot stall the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat locked {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &locked) != 0) {
        ::close(fd);
        return false;
    }
    if (::lstat(file.c_str(), &named) == 0 ? !sameFile(locked, named) : errno != ENOENT) {
        ::close(fd);
        return false;
    }
    *held = fd;
    return true;
}

PrivateDirectoryOutcome failedAt(const std::filesystem::path& directory, int error) {
    return {PrivateDirectory::failed, directory, std::error_code(error, std::generic_category())};
}

// Makes `directory` (0700) and its missing parents (default rights), the highest first, so that
// a failure names the first directory that could not be made and why, not the last one.
PrivateDirectoryOutcome makeWithParents(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> missing;  // the deepest first
    struct stat info {};
    for (auto path = directory; !path.empty() && ::stat(path.c_str(), &info) != 0;
         path = path.parent_path()) {
        missing.push_back(path);
        if (path == path.parent_path()) break;
    }
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
        const mode_t mode = *path == directory ? 0700 : 0777;
        // EEXIST: another process made it meanwhile, or a file holds the name (then the next
        // level fails with ENOTDIR, naming where it stopped).
        if (::mkdir(path->c_str(), mode) != 0 && errno != EEXIST) return failedAt(*path, errno);
    }
    return {};
}

}  // namespace

bool syncFile(const std::filesystem::path& file) {
    return syncAndClose(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
}

void syncDirectory(const std::filesystem::path& directory) {
    syncAndClose(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

int linkNewFile(const std::filesystem::path& temp, const std::filesystem::path& target) {
    const int linked = ::link(temp.c_str(), target.c_str());
    const int error = linked == 0 ? 0 : errno;
    ::unlink(temp.c_str());
    return error;
}

int publishNewFile(const std::filesystem::path& temp, const std::filesystem::path& target) {
    const int error = linkNewFile(temp, target);
    if (error == 0) syncDirectory(target.parent_path());
    return error;
}

HeldNewFile::HeldNewFile(std::filesystem::path file) : path_(std::move(file)) {
    // A sweep may open the new file before it is locked, find its lock free and remove it. So
    // the name is checked after the lock is taken, and made again when it no longer names the
    // locked file. A sweep removes a name only while it holds the lock of the file that name
    // still names, so once the check passes here no sweep removes the name.
    for (;;) {
        const int fd = openPrivateFile(path_, O_EXCL | O_NOFOLLOW);
        if (fd < 0) return;
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat made {};
        struct stat named {};
        if (locked != 0 || ::fstat(fd, &made) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path_.c_str());
            errno = error;
            return;
        }
        if (::lstat(path_.c_str(), &named) == 0) {
            if (sameFile(made, named)) {
                fd_ = fd;
                return;
            }
            errno = EEXIST;  // another file took the name meanwhile
        }
        const int error = errno;
        ::close(fd);
        errno = error;
        if (error != ENOENT) return;
    }
}

HeldNewFile::~HeldNewFile() {
    if (fd_ >= 0) ::close(fd_);
}

int removeAbandonedFiles(const std::filesystem::path& directory, std::string_view prefix) {
    return removeAbandonedFiles(directory, prefix,
                                [](std::string_view stem) { return stem.empty(); });
}

int removeAbandonedFiles(const std::filesystem::path& directory, std::string_view mark,
                         const std::function<bool(std::string_view stem)>& ownStem) {
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const auto writersFile = writersFileOf(name, mark, ownStem);
        int held = -1;
        if (!writersFile || !abandoned(directory / *writersFile, &held)) continue;
        if (::unlink(entries->path().c_str()) == 0) ++removed;
        if (held >= 0) ::close(held);
    }
    return removed;
}

PrivateDirectoryOutcome ensurePrivateDirectory(const std::filesystem::path& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) {
        if (auto made = makeWithParents(directory); made.state == PrivateDirectory::failed)
            return made;
        // Another process may have made it first, with rights of its own choosing.
        if (::stat(directory.c_str(), &info) != 0) return failedAt(directory, errno);
    }
    if (!S_ISDIR(info.st_mode)) return failedAt(directory, ENOTDIR);
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0) return {};
    if (::chmod(directory.c_str(), info.st_mode & S_IRWXU) != 0) return failedAt(directory, errno);
    return {PrivateDirectory::narrowed, {}, {}};
}

bool narrowToOwner(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0) return false;
    return ::chmod(file.c_str(), info.st_mode & S_IRWXU) == 0;
}

int openPrivateFile(const std::filesystem::path& file, int flags) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0600);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 ||
        ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd, info.st_mode & S_IRWXU) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool writePrivateFile(const std::filesystem::path& file, std::string_view contents) {
    const int fd = openPrivateFile(file, O_TRUNC);
    if (fd < 0) return false;
    const bool written = writeAll(fd, contents.data(), contents.size());
    return ::close(fd) == 0 && written;
}

}  // namespace tarvo::platform
