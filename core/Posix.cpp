#include "core/Posix.h"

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
