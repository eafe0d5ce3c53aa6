/*
 * Opens files by name after checking their kind, and reads them whole or piece by piece.
 * ReadWholeFile and FileSource both open through OpenForReading, which reports failure as an empty
 * descriptor with the reason in errno.
 */
#include "core/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
bool taken(mode_t mode, FileKinds kinds)
{
    return S_ISREG(mode) || (kinds == FileKinds::RegularOrPipe && S_ISFIFO(mode));
}
}

Descriptor OpenForReading(const std::string& name, FileKinds kinds)
{
    // Opening a device can act on it (a tape rewinds), so the kind is known before the open.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return Descriptor();
    if (!taken(info.st_mode, kinds)) {
        // No call has failed here, so errno is set by hand for callers that read it.
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return Descriptor();
    }
    // If a regular file's name has become a FIFO since the stat, O_NONBLOCK keeps the open from
    // waiting for a writer.
    const int wait = S_ISFIFO(info.st_mode) ? 0 : O_NONBLOCK;
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | wait));
    // The name may have changed hands since it was looked at: what was opened counts.
    if (fd.get() >= 0 && (::fstat(fd.get(), &info) != 0 || !taken(info.st_mode, kinds))) {
        errno = EINVAL;
        return Descriptor();
    }
    return fd;
}

WholeFile ReadOpenFile(const Descriptor& fd)
{
    WholeFile file;
    struct stat info {};
    // The size is just a hint for the reservation; the loop reads until the end, even if the file
    // has grown.
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0)
        file.bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Taken before the first read, so the stamp is never newer than the bytes.
    file.stamp = StampOf(info);
    char block[65536];
    file.status = WholeFile::Status::Read;
    for (;;) {
        const ssize_t got = RetriedOnSignal([&] { return ::read(fd.get(), block, sizeof block); });
        if (got < 0)
            file.status = WholeFile::Status::Unreadable;
        if (got <= 0)
            break;
        file.bytes.append(block, static_cast<std::size_t>(got));
    }
    // Part of a file must not pass for the whole.
    if (file.status != WholeFile::Status::Read)
        file.bytes.clear();
    return file;
}

WholeFile ReadWholeFile(const std::string& name)
{
    const Descriptor fd = OpenForReading(name, FileKinds::Regular);
    if (fd.get() < 0) {
        WholeFile file;
        // ENOTDIR comes when a folder on the way is really a file.
        file.status = errno == ENOENT || errno == ENOTDIR ? WholeFile::Status::Missing : WholeFile::Status::Unreadable;
        return file;
    }
    return ReadOpenFile(fd);
}

FileSource::FileSource(const std::string& fileName, FileKinds kinds) : m_fd(OpenForReading(fileName, kinds))
{
}

bool FileSource::seek(std::uint64_t offset)
{
    // A pipe cannot seek, so it gives false.
    return ::lseek(m_fd.get(), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::size_t FileSource::read(char* buffer, std::size_t size)
{
    // A read may give fewer bytes than asked for, from a pipe above all; only 0 ends the text.
    const ssize_t count = RetriedOnSignal([&] { return ::read(m_fd.get(), buffer, size); });
    return count < 0 ? 0 : static_cast<std::size_t>(count);
}
