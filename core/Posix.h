#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

// Closes the file when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    // Closes now: a write-back error may show only here.
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

// A system call made again while a signal interrupts it before it has done anything.
template <typename Call>
auto RetriedOnSignal(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

// Reads size bytes from the offset at; false when the file ends first or a read fails.
bool ReadAt(int fd, char* into, std::size_t size, off_t at);
// Writes bytes from the offset at, which moves past each byte written; false at the first failure.
bool WriteAt(int fd, std::string_view bytes, off_t& at);

// The name under which the kernel reopens the file fd refers to, whatever became of its own name.
std::string ProcName(int fd);
// The path of the file fd refers to, as the kernel found it; empty when it has none any more.
std::string KernelPath(int fd);
// A new file beside target, named in temp, with no one's bytes yet; holds -1 when the folder takes none.
Descriptor NewFileBeside(const std::string& target, std::string& temp);
// A rename is only durable once the folder that holds the name has reached the disk too: false
// when the sync fails.
bool SyncFolderOf(const std::string& path);
