#include "core/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool taken(mode_t mode, FileKinds kinds)
{
    return S_ISREG(mode) || (kinds == FileKinds::RegularOrPipe && S_ISFIFO(mode));
}

// A symbolic link stays a link: the file it points at is the one replaced.
std::string resolvedPath(const std::string& name)
{
    char* real = ::realpath(name.c_str(), nullptr);
    if (!real)
        return name;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

// The mode a file created by open() with 0666 would get. The mask can only be read by setting it;
// files are created on one thread only.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

class FileSink final : public ByteSink {
public:
    explicit FileSink(int fd) : m_fd(fd) {}
    bool write(std::string_view bytes) override { return writeAll(m_fd, bytes); }

private:
    int m_fd;
};

// A rename is only durable once the folder that holds the name has reached the disk too.
bool syncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some filesystems cannot sync a folder at all; their renames are as durable as they get.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}
}

int OpenForReading(const std::string& name, FileKinds kinds)
{
    // Opening a device can act on it (a tape rewinds), so the kind is known before the open.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return -1;
    if (!taken(info.st_mode, kinds)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int wait = S_ISFIFO(info.st_mode) ? 0 : O_NONBLOCK;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | wait);
    // The name may have changed hands since it was looked at: what was opened counts.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !taken(info.st_mode, kinds))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

std::optional<FileStamp> StampOf(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

WholeFile ReadWholeFile(const std::string& name)
{
    WholeFile file;
    const int fd = OpenForReading(name, FileKinds::Regular);
    if (fd < 0) {
        file.status = errno == ENOENT || errno == ENOTDIR ? WholeFile::Status::Missing : WholeFile::Status::Unreadable;
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        file.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char block[65536];
    file.status = WholeFile::Status::Read;
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            file.status = WholeFile::Status::Unreadable;
        if (got <= 0)
            break;
        file.bytes.append(block, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (file.status != WholeFile::Status::Read)
        file.bytes.clear();
    return file;
}

bool ReplaceFile(const std::string& name, std::string_view bytes)
{
    return ReplaceFile(name, [bytes](ByteSink& file) { return file.write(bytes); });
}

bool ReplaceFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes)
{
    const std::string target = resolvedPath(name);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return false;
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // A full disk may show only here, at the sync, rather than at the write.
    FileSink file(fd);
    bool ok = ::fchmod(fd, exists ? old.st_mode & 07777 : newFileMode()) == 0 && writeBytes(file)
              && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return syncFolderOf(target);
}

bool RenameNoReplace(const std::string& oldName, const std::string& newName)
{
    if (::renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Filesystems without the flag: a hard link refuses an existing name just the same.
    if (::link(oldName.c_str(), newName.c_str()) != 0)
        return false;
    if (::unlink(oldName.c_str()) == 0)
        return true;
    ::unlink(newName.c_str());
    return false;
}
