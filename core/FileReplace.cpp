#include "core/FileReplace.h"

#include "core/FileAttributes.h"
#include "core/Posix.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {
class StringSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        m_bytes += bytes;
        return true;
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Rename only when nothing but the bytes would change: the name's one link, an owner the new file
// has by itself, a group it may be given.
bool canReplaceByRename(const struct stat& old)
{
    return old.st_nlink == 1 && old.st_uid == ::geteuid() && MayGiveGroup(old.st_gid);
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

enum class Renamed { Done, Failed, CannotKeep };

// The new bytes go to a new file that is given everything of the old one first; it takes the
// old name only once it is whole on the disk, and only while that name still is the old file.
// CannotKeep, with nothing written, when the new file cannot be made or be made what the old one
// was.
Renamed replaceByRename(const std::string& target, const struct stat* old,
                        const std::function<bool(ByteSink& file)>& writeBytes, Replaced& done)
{
    std::string temp;
    Descriptor fd = NewFileBeside(target, temp);
    if (fd.get() < 0)
        return old ? Renamed::CannotKeep : Renamed::Failed;
    const bool kept = old ? MakeLike(fd.get(), target, *old, 07777, false) && GiveFlags(fd.get(), FlagsAt(target))
                          : ::fchmod(fd.get(), NewFileMode()) == 0;
    if (!kept) {
        fd.close();
        ::unlink(temp.c_str());
        return Renamed::CannotKeep;
    }
    // A full disk may show only here, at the sync, rather than at the write.
    FileSink file(fd.get());
    struct stat there {};
    bool ok = writeBytes(file) && ::fsync(fd.get()) == 0;
    ok = ok && (!old || (::lstat(target.c_str(), &there) == 0 && sameFile(there, *old)));
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        fd.close();
        ::unlink(temp.c_str());
        return Renamed::Failed;
    }
    // The rename changes the file's stamp: it is taken after.
    struct stat now {};
    if (::fstat(fd.get(), &now) == 0)
        done.stamp = StampOf(now);
    return fd.close() && SyncFolderOf(target) ? Renamed::Done : Renamed::Failed;
}

// Copies size bytes from one file to another, both from their start, in blocks.
bool copyBytes(int from, int to, off_t size)
{
    std::vector<char> block(std::size_t(1) << 20);
    for (off_t at = 0; at < size;) {
        const auto piece = std::size_t(std::min<off_t>(size - at, off_t(block.size())));
        if (!ReadAt(from, block.data(), piece, at) || !WriteAt(to, {block.data(), piece}, at))
            return false;
    }
    return true;
}

// Cuts or stretches the file to size, where it is not that long already (btrfs cannot even cut a
// file to its own length on a full disk).
bool cutTo(int fd, off_t size)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && (info.st_size == size || ::ftruncate(fd, size) == 0);
}

// The old bytes of a file written in place, whole on the disk before the first of them changes:
// a file of the user's own that only the user may read, beside the file, or in /var/tmp (kept
// across restarts) where the file's folder takes no new file or has no room for it.
class OldBytes {
public:
    OldBytes(int file, const std::string& target, off_t size) : m_size(size)
    {
        const std::size_t slash = target.rfind('/');
        for (const std::string& near : {target, "/var/tmp/" + target.substr(slash + 1)}) {
            m_name = near + ".old-XXXXXX";
            m_fd = Descriptor(::mkostemp(m_name.data(), O_CLOEXEC));
            if (m_fd.get() < 0)
                continue;
            // A folder's default access list would let others in.
            const int fd = m_fd.get();
            const bool ok = DropAccessList(fd)
                            && ::fchmod(fd, 0600) == 0 && copyBytes(file, fd, size) && ::fsync(fd) == 0
                            && SyncFolderOf(m_name);
            if (ok)
                return;
            drop();
        }
        m_name.clear();
    }
    bool made() const { return m_fd.get() >= 0; }
    const std::string& name() const { return m_name; }
    // The old bytes back in file, up to upTo and from there to their end; false when they cannot be.
    bool putBack(int file, off_t upTo) const
    {
        return copyBytes(m_fd.get(), file, std::min(upTo, m_size)) && cutTo(file, m_size) && ::fsync(file) == 0;
    }
    void drop()
    {
        m_fd.close();
        ::unlink(m_name.c_str());
    }

private:
    off_t m_size;
    std::string m_name;
    Descriptor m_fd;
};

// Whether the disk has room for grow more bytes, where it cannot reserve them. A filesystem
// without reservations needs blocks of its own to find the new ones by (ext2's indirect blocks,
// one for each thousand), and a copy-on-write one new blocks for every byte overwritten.
bool roomFor(int fd, std::int64_t grow)
{
    struct statvfs disk {};
    return grow <= 0
           || (::fstatvfs(fd, &disk) == 0
               && std::int64_t(disk.f_bavail) * std::int64_t(disk.f_frsize) > grow + grow / 512 + (64 << 10));
}

bool copiesOnWrite(int fd)
{
    struct statfs disk {};
    return ::fstatfs(fd, &disk) == 0 && disk.f_type == BTRFS_SUPER_MAGIC;
}

// Whether the new size can be had before anything changes: reserved where the filesystem reserves
// it, otherwise seen free, so that a full disk usually fails here.
bool reserve(int fd, const struct stat& old, off_t size)
{
    if (copiesOnWrite(fd))
        return roomFor(fd, size);
    // The blocks of the old bytes take the new ones where they lie (xfs refuses to reserve them
    // again on a full disk).
    if (size <= old.st_size || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return true;
    return errno == EOPNOTSUPP && roomFor(fd, size - old.st_size);
}

// The old file itself takes the new bytes, so its identity stays whatever it is. Its old bytes
// are copied whole to the disk first; then the new ones are written, reach the disk, the file is
// cut to their length and that reaches the disk too; only then does the copy go. On any failure
// the old bytes are put back from the copy, which stays, named, when even that fails. A crash
// midway leaves the copy whole beside the file.
void writeInPlace(const std::string& target, int file, const struct stat& old,
                  const std::function<bool(ByteSink& file)>& writeBytes, Replaced& done)
{
    StringSink bytes;   // the size must be known before the first byte is written
    if (!writeBytes(bytes))
        return;
    const std::string& all = bytes.bytes();
    const auto size = off_t(all.size());
    Descriptor fd(::open(ProcName(file).c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat now {};
    if (fd.get() < 0 || ::fstat(fd.get(), &now) != 0 || !sameFile(now, old) || !reserve(fd.get(), now, size))
        return;
    const off_t oldSize = now.st_size;
    OldBytes copy(fd.get(), target, oldSize);
    if (!copy.made())
        return;
    // A failure puts back only what was written (on a copy-on-write disk each byte put back takes
    // room again), and all of it once the cut was tried.
    off_t written = 0;
    bool ok = WriteAt(fd.get(), all, written) && ::fsync(fd.get()) == 0;
    const bool cutTried = ok;
    ok = ok && cutTo(fd.get(), size) && ::fsync(fd.get()) == 0 && ::fstat(fd.get(), &now) == 0;
    if (!ok) {
        if (copy.putBack(fd.get(), cutTried ? oldSize : written))
            copy.drop();
        else
            done.keptCopy = copy.name();
        return;
    }
    copy.drop();
    done.way = SaveWay::InPlace;
    done.stamp = StampOf(now);
}
}

bool FileSink::write(std::string_view bytes)
{
    return WriteAt(m_fd, bytes, m_at);
}

Replaced ReplaceFile(const std::string& name, std::string_view bytes)
{
    return ReplaceFile(name, [bytes](ByteSink& file) { return file.write(bytes); });
}

Replaced ReplaceFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes)
{
    Replaced done;
    // The kernel follows the name, links and their protection included; the file it found is then
    // known by its descriptor, and its folder by the path the kernel gives it.
    Descriptor file(::open(name.c_str(), O_PATH | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT && replaceByRename(name, nullptr, writeBytes, done) == Renamed::Done)
            done.way = SaveWay::Renamed;
        return done;
    }
    struct stat old {};
    const std::string target = KernelPath(file.get());
    if (::fstat(file.get(), &old) != 0 || !S_ISREG(old.st_mode) || target.empty()
        || ::faccessat(AT_FDCWD, ProcName(file.get()).c_str(), W_OK, AT_EACCESS) != 0)
        return done;
    // By rename where the new file can be everything the old one was: the old file or the new one
    // is then whole at every moment.
    if (canReplaceByRename(old)) {
        switch (replaceByRename(target, &old, writeBytes, done)) {
        case Renamed::Done:
            done.way = SaveWay::Renamed;
            return done;
        case Renamed::Failed:
            return done;
        case Renamed::CannotKeep:
            break;
        }
    }
    // In place where a new file would lose something: another name's link to the same file, an
    // owner or group the user may not give, an attribute or a flag that cannot be copied, a folder
    // the user may not write.
    writeInPlace(target, file.get(), old, writeBytes, done);
    return done;
}
