/*
 * Turns what fstat tells into comparable stamps; a name is opened once and then asked about only
 * through that descriptor, so its stamp and path are of one file.
 */
#include "core/FileStamp.h"

#include "core/Posix.h"

#include <fcntl.h>

std::int64_t Nanoseconds(const timespec& time)
{
    // Widened before the product, as 3 seconds in nanoseconds already overflow 32 bits.
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp StampOf(const struct stat& info)
{
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
            Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

std::optional<FileStamp> StampOf(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return StampOf(info);
}

NameTarget LookUpName(const std::string& name)
{
    NameTarget found;
    // O_PATH opens nothing (no FIFO waits, no device acts) but follows the name as any open does.
    const Descriptor fd(::open(name.c_str(), O_PATH | O_CLOEXEC));
    if (fd.get() < 0) {
        found.error = errno;
        return found;
    }
    struct stat info {};
    // A folder or a device leaves error 0 and stamp empty, so error alone does not tell that a
    // regular file is there.
    if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode))
        found.stamp = StampOf(info);
    found.path = KernelPath(fd.get());
    return found;
}
