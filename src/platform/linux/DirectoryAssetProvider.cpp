#include "platform/linux/DirectoryAssetProvider.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "platform/ImageLimits.hpp"

namespace tarvo::platform::linux_impl {

namespace {

// The bytes of `file` when it is a regular file of at most `maxBytes` (a symbolic link to one
// counts, wherever it lies: the folder is the host's, and a host may link its images from
// elsewhere); none otherwise. The name is checked before it is opened, so a named pipe, a
// device or a directory is not even opened (a pipe's open waits for a writer, some devices act
// on open); what was opened is checked again, in case the name changed in between, and opened
// without waiting, so that no name in the folder can stall the main thread or fill the memory.
std::optional<std::string> readRegularFile(const std::filesystem::path& file,
                                           std::uint64_t maxBytes) {
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size >= 0 &&
        static_cast<std::uint64_t>(opened.st_size) <= maxBytes) {
        // At most the size fstat saw: a file that grows meanwhile is read as it was then (and
        // decodes as the codec finds it), one that shrinks as far as it goes.
        // A buffer the process cannot have leaves the slot empty like any other unreadable file.
        try {
            std::string contents(static_cast<std::size_t>(opened.st_size), '\0');
            std::size_t done = 0;
            while (done < contents.size()) {
                const ssize_t got = ::read(fd, contents.data() + done, contents.size() - done);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                done += static_cast<std::size_t>(got);
            }
            contents.resize(done);
            bytes = std::move(contents);
        } catch (const std::bad_alloc&) {
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace

std::shared_ptr<const ui::Image> DirectoryAssetProvider::image(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return nullptr;
    }
    const auto known = images_.find(name);
    if (known != images_.end()) return known->second;
    return images_.emplace(std::string(name), load(name)).first->second;
}

std::shared_ptr<const ui::Image> DirectoryAssetProvider::load(std::string_view name) const {
    const std::uint64_t maxBytes = largestFileBytes(installedImageLimits());
    for (const char* extension : {".png", ".jpg"}) {
        const auto bytes = readRegularFile(directory_ / (std::string(name) + extension), maxBytes);
        if (!bytes) continue;
        // The codec answers a decode that fails as no picture; a decoded picture that cannot be
        // kept (no memory for it) leaves the slot empty too, as an unreadable file does.
        try {
            if (auto decoded = codec_->decode(*bytes)) {
                return std::make_shared<const ui::Image>(std::move(*decoded));
            }
        } catch (const std::bad_alloc&) {
        }
    }
    return nullptr;
}

}  // namespace tarvo::platform::linux_impl
