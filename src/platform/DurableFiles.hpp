#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace tarvo::platform {

// Flushes a file's contents to the disk. False when it cannot be opened or flushed.
bool syncFile(const std::filesystem::path& file);

// Flushes a directory's entries (names added, replaced or removed) to the disk. Best effort: a
// directory that cannot be opened is left as it is.
void syncDirectory(const std::filesystem::path& directory);

// Gives the file `temp`, already flushed, the name `target` unless that name exists and
// removes the name `temp` either way. A reader never sees `target` half written, and of two
// processes linking the same name the first wins. The new name survives a crash once the
// directory is flushed (syncDirectory). Answers 0 when linked, else the errno of the link
// (EEXIST: `target` was there already). Both names lie in the same directory.
int linkNewFile(const std::filesystem::path& temp, const std::filesystem::path& target);

// linkNewFile, then, when linked, flushes the directory, so that the file is found under
// `target` after a crash.
int publishNewFile(const std::filesystem::path& temp, const std::filesystem::path& target);

// A file made under a temporary name that its writer holds locked (flock, exclusive) from its
// creation until this object closes it, however the writer ends: the kernel drops the lock with
// the last descriptor, so a killed writer's file is left unheld. removeAbandonedFiles removes
// only files no writer holds, whatever process id their names carry.
class HeldNewFile {
  public:
    // Makes `file` new (O_EXCL, O_NOFOLLOW, its owner's alone as openPrivateFile makes it) and
    // locks it. fd() is -1, with errno set, when it cannot be made.
    explicit HeldNewFile(std::filesystem::path file);
    // Closes the descriptor, which lets the lock go. The name is not removed: the caller links,
    // renames or removes it first.
    ~HeldNewFile();
    HeldNewFile(const HeldNewFile&) = delete;
    HeldNewFile& operator=(const HeldNewFile&) = delete;

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Removes the files of `directory` named `prefix`, a process id, '-', a tag and anything after
// it (the names a process gives files it is still making, and files beside them named after
// them, as SQLite's "-wal") that no writer holds: the file named up to the end of the tag is
// missing or its HeldNewFile lock can be taken. A crash leaves such files behind and nothing
// else ever removes them. The process id in the name decides nothing: it may be this process's,
// or a running one's after the writer's died (pids are reused, and a writer in a container may
// run as pid 1 every time). Best effort; answers how many were removed.
int removeAbandonedFiles(const std::filesystem::path& directory, std::string_view prefix);

// The same for names that differ before the process id: `<stem><mark><pid>-...` where
// `ownStem` accepts the stem (the part before the first `mark`), as when each file a process
// writes aside is named after the file it replaces.
int removeAbandonedFiles(const std::filesystem::path& directory, std::string_view mark,
                         const std::function<bool(std::string_view stem)>& ownStem);

// What ensurePrivateDirectory found and did.
enum class PrivateDirectory { ready, narrowed, failed };

struct PrivateDirectoryOutcome {
    PrivateDirectory state = PrivateDirectory::ready;
    // When failed: the directory that could not be made or used (the first missing parent that
    // could not be made, or the directory itself) and the system's reason.
    std::filesystem::path failedDirectory;
    std::error_code reason;
};

// Makes `directory` (its missing parents with the default rights) for its owner alone (0700),
// since what the library keeps there is the user's. An existing directory that other users may
// read, write or enter loses those rights and answers `narrowed`, so the caller can say so
// once; `failed` when there is no directory afterwards or its rights cannot be changed.
PrivateDirectoryOutcome ensurePrivateDirectory(const std::filesystem::path& directory);

// Takes from an existing file the rights of everyone but its owner. False when the file is
// missing or already private.
bool narrowToOwner(const std::filesystem::path& file);

// Opens `file` for writing (with `flags` added: O_EXCL, O_TRUNC, O_NOFOLLOW), for its owner
// alone: a new file is made 0600 whatever the umask, an existing one loses everyone else's rights
// before anything is written. Answers the descriptor, or -1 with errno set.
int openPrivateFile(const std::filesystem::path& file, int flags);

// Writes all of `size` bytes at the descriptor's position, through short writes and signals.
bool writeAll(int fd, const void* data, std::size_t size);

// `contents` as the whole of `file`, opened by openPrivateFile. False when it cannot be opened,
// written or closed.
bool writePrivateFile(const std::filesystem::path& file, std::string_view contents);

}  // namespace tarvo::platform
