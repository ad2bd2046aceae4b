#include "platform/DurableFiles.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tarvo::platform {

namespace {

// Flushes the open descriptor and closes it; false when it was not open or the flush failed.
bool syncAndClose(int fd) {
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool syncFile(const std::filesystem::path& file) {
    return syncAndClose(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
}

void syncDirectory(const std::filesystem::path& directory) {
    syncAndClose(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

int publishNewFile(const std::filesystem::path& temp, const std::filesystem::path& target) {
    const int linked = ::link(temp.c_str(), target.c_str());
    const int error = linked == 0 ? 0 : errno;
    ::unlink(temp.c_str());
    if (linked == 0) syncDirectory(target.parent_path());
    return error;
}

}  // namespace tarvo::platform
