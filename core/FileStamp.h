#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>

// What tells one state of a file from another: the file (device and inode), its size, the time of its
// last write and the time of its last change of any kind, both to the nanosecond. Any write by another
// program, and any file put in its place, gives another stamp; a program can set the time of the
// write back, but not that of the change.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;

    bool operator==(const FileStamp&) const = default;
};
// The stamp of the open file fd; nothing when it cannot be had.
std::optional<FileStamp> StampOf(int fd);
// The stamp of a file as fstat or stat tells it.
FileStamp StampOf(const struct stat& info);
// A time as the stamps hold it.
std::int64_t Nanoseconds(const timespec& time);

// Where a name leads now, followed by the kernel as it follows it for this user (its protection of
// links in sticky folders included), never by reading links here.
struct NameTarget {
    int error = 0;                    // 0, or why the name cannot be followed (ENOENT: nothing there)
    std::optional<FileStamp> stamp;   // of the regular file it leads to
    std::string path;                 // the file it leads to, as the kernel names it
};
NameTarget LookUpName(const std::string& name);
