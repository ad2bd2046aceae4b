#include "platform/DurableFiles.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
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

// The process id a file's name carries after its stem and `mark`, followed by '-'.
std::optional<pid_t> processInName(std::string_view name, std::string_view mark,
                                   const std::function<bool(std::string_view)>& ownStem) {
    const auto at = name.find(mark);
    if (at == std::string_view::npos || !ownStem(name.substr(0, at))) return std::nullopt;
    name.remove_prefix(at + mark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end == name.data() || pid <= 0) return std::nullopt;
    if (end == name.data() + name.size() || *end != '-') return std::nullopt;
    return pid;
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

bool processHasEnded(pid_t pid) {
    // EPERM: it runs under another user.
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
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

int removeFilesOfEndedProcesses(const std::filesystem::path& directory, std::string_view prefix) {
    return removeFilesOfEndedProcesses(directory, prefix,
                                       [](std::string_view stem) { return stem.empty(); });
}

int removeFilesOfEndedProcesses(const std::filesystem::path& directory, std::string_view mark,
                                const std::function<bool(std::string_view stem)>& ownStem) {
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const auto pid = processInName(name, mark, ownStem);
        if (!pid || !processHasEnded(*pid)) continue;
        std::error_code ignored;
        if (std::filesystem::remove(entries->path(), ignored)) ++removed;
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
    if (::fstat(fd, &info) != 0 || ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 &&
                                    ::fchmod(fd, info.st_mode & S_IRWXU) != 0)) {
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
