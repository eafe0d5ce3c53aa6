#include "core/Posix.h"

#include <cstdlib>
#include <fcntl.h>

bool ReadAt(int fd, char* into, std::size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t got = RetriedOnSignal([&] { return ::pread(fd, into, size, at); });
        if (got <= 0)
            return false;
        into += got;
        size -= std::size_t(got);
        at += got;
    }
    return true;
}

bool WriteAt(int fd, std::string_view bytes, off_t& at)
{
    while (!bytes.empty()) {
        const ssize_t put = RetriedOnSignal([&] { return ::pwrite(fd, bytes.data(), bytes.size(), at); });
        if (put <= 0)
            return false;
        bytes.remove_prefix(std::size_t(put));
        at += put;
    }
    return true;
}

std::string ProcName(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

std::string KernelPath(int fd)
{
    std::string path(4096, '\0');
    const ssize_t size = ::readlink(ProcName(fd).c_str(), path.data(), path.size());
    if (size <= 0 || std::size_t(size) >= path.size() || path[0] != '/')
        return {};
    path.resize(std::size_t(size));
    return path;
}

Descriptor NewFileBeside(const std::string& target, std::string& temp)
{
    temp = target + ".XXXXXX";
    return Descriptor(::mkostemp(temp.data(), O_CLOEXEC));
}

bool SyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder the user may write but not read (mode 0333) cannot be opened for its sync: the
    // rename stands, as durable as the filesystem makes it by itself.
    if (fd.get() < 0)
        return errno == EACCES;
    // Some filesystems cannot sync a folder at all; their renames are as durable as they get.
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}
