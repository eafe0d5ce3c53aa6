#include "core/Files.h"

#include "core/Posix.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {
bool taken(mode_t mode, FileKinds kinds)
{
    return S_ISREG(mode) || (kinds == FileKinds::RegularOrPipe && S_ISFIFO(mode));
}

// The name under which the kernel reopens the file fd refers to, whatever became of its own name.
std::string procName(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// The path of the file fd refers to, as the kernel found it; empty when it has none any more.
std::string kernelPath(int fd)
{
    std::string path(4096, '\0');
    const ssize_t size = ::readlink(procName(fd).c_str(), path.data(), path.size());
    if (size <= 0 || std::size_t(size) >= path.size() || path[0] != '/')
        return {};
    path.resize(std::size_t(size));
    return path;
}

// The mode a file created by open() with 0666 would get. The mask can only be read by setting it;
// files are created on one thread only.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

class FileSink final : public ByteSink {
public:
    explicit FileSink(int fd) : m_fd(fd) {}
    bool write(std::string_view bytes) override { return WriteAt(m_fd, bytes, m_at); }

private:
    int m_fd;
    off_t m_at = 0;
};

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

std::int64_t nanoseconds(const timespec& time)
{
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat& info)
{
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
            nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

// A file the program made itself: regular, the user's own, and under no other name.
bool isOwn(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

bool isOwnFile(const std::string& name)
{
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0 && isOwn(info);
}

bool mayGiveGroup(gid_t group)
{
    if (::geteuid() == 0 || group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    const int got = ::getgroups(count, groups.data());
    return got >= 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Rename only when nothing but the bytes would change: the name's one link, an owner the new file
// has by itself, a group it may be given.
bool canReplaceByRename(const struct stat& old)
{
    return old.st_nlink == 1 && old.st_uid == ::geteuid() && mayGiveGroup(old.st_gid);
}

// What an extended-attribute call gives, read whole: get(nullptr, 0) tells the size, and the call is
// made again while what it gives outgrows the room taken. Nothing when the call fails.
template <typename Get>
std::optional<std::string> readWhole(Get get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0 : get(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(std::size_t(got));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// The names of a list of extended attributes, which holds each one ending in NUL.
std::vector<std::string> namesIn(const std::string& list)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find('\0', at), list.size());
        names.emplace_back(list, at, end - at);
        at = end + 1;
    }
    return names;
}

// The extended attribute names of path; none on a filesystem without them.
std::optional<std::vector<std::string>> attributeNames(const std::string& path)
{
    const std::optional<std::string> list = readWhole([&path](char* names, std::size_t size) {
        return ::listxattr(path.c_str(), names, size);
    });
    if (!list)
        return errno == ENOTSUP ? std::optional(std::vector<std::string>()) : std::nullopt;
    return namesIn(*list);
}

constexpr const char* accessList = "system.posix_acl_access";   // the ACL, as the kernel keeps it

// Makes the new file fd what the file at path is: its group, the mode's bits, and its extended
// attributes, its access list among them (with onlyAccessList that one alone). An attribute the
// new file got by itself and path lacks goes (an access list inherited from the folder's default
// list could give more users access); one it already has with the same value (a security label
// the system gave it) needs no giving. The group first: a change of group clears the set-group-id
// bit that the mode then sets again; the mode before the access list, whose mask it would change.
bool makeLike(int fd, const std::string& path, const struct stat& old, mode_t bits, bool onlyAccessList)
{
    const std::optional<std::vector<std::string>> names = attributeNames(path);
    if (!names)
        return false;
    const auto inScope = [onlyAccessList](const std::string& name) { return !onlyAccessList || name == accessList; };
    const std::string ownList
        = readWhole([fd](char* list, std::size_t size) { return ::flistxattr(fd, list, size); }).value_or("");
    for (const std::string& name : namesIn(ownList))
        if (inScope(name) && std::find(names->begin(), names->end(), name) == names->end()
            && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
        || ::fchmod(fd, old.st_mode & bits) != 0)
        return false;
    for (const std::string& name : *names) {
        if (!inScope(name))
            continue;
        const std::optional<std::string> value = readWhole([&path, &name](char* bytes, std::size_t size) {
            return ::getxattr(path.c_str(), name.c_str(), bytes, size);
        });
        if (!value)
            return false;
        const std::optional<std::string> has = readWhole([fd, &name](char* bytes, std::size_t size) {
            return ::fgetxattr(fd, name.c_str(), bytes, size);
        });
        if (has == value)
            continue;
        if (::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }
    return true;
}

// A copy that cannot be in its file's group, or take its access list, goes without the group's
// bits and without any access list: those would let others in than the file does.
bool narrowedLike(int fd, const struct stat& original)
{
    if (::fremovexattr(fd, accessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    return ::fchmod(fd, original.st_mode & 0707) == 0;
}

// A copy is never wider than the file it copies: its permission bits, without set-id bits, and
// where the user may give them its group and access list, as the file is at this moment.
bool giveModeOf(int fd, const std::string& like)
{
    struct stat original {};
    if (::stat(like.c_str(), &original) != 0)
        return ::fchmod(fd, newFileMode()) == 0;
    if (mayGiveGroup(original.st_gid) && makeLike(fd, like, original, 0777, true))
        return true;
    return narrowedLike(fd, original);
}

// The file flags (chattr) that a user sets and a new file does not take by itself.
constexpr int userFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL
                          | FS_NOCOMP_FL | FS_NOCOW_FL;

// The flags of fd; none on a filesystem without them.
std::optional<int> flagsOf(int fd)
{
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        return flags;
    if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL)
        return 0;
    return std::nullopt;
}

// The flags of the file at path, read through a descriptor of its own; none when it cannot be
// opened for it, as a file the user may only write.
int flagsAt(const std::string& path)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    return fd.get() < 0 ? 0 : flagsOf(fd.get()).value_or(0);
}

// Gives the new, still empty file fd the user's flags of another (some, such as No_COW, take only
// on an empty file); false when it cannot have them.
bool giveFlags(int fd, int flags)
{
    const std::optional<int> has = flagsOf(fd);
    if (!has)
        return false;
    if ((*has & userFlags) == (flags & userFlags))
        return true;
    int wanted = (*has & ~userFlags) | (flags & userFlags);
    return ::ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0 && flagsOf(fd).value_or(~flags) == wanted;
}

// Renames without replacing: the name must still be free at the rename itself.
bool renameToFreeName(const std::string& oldName, const std::string& newName)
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

// A rename is only durable once the folder that holds the name has reached the disk too.
bool syncFolderOf(const std::string& path)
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
    if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode))
        found.stamp = stampOf(info);
    found.path = kernelPath(fd.get());
    return found;
}

Descriptor OpenForReading(const std::string& name, FileKinds kinds)
{
    // Opening a device can act on it (a tape rewinds), so the kind is known before the open.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return Descriptor();
    if (!taken(info.st_mode, kinds)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return Descriptor();
    }
    const int wait = S_ISFIFO(info.st_mode) ? 0 : O_NONBLOCK;
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | wait));
    // The name may have changed hands since it was looked at: what was opened counts.
    if (fd.get() >= 0 && (::fstat(fd.get(), &info) != 0 || !taken(info.st_mode, kinds))) {
        errno = EINVAL;
        return Descriptor();
    }
    return fd;
}

std::optional<FileStamp> StampOf(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

namespace {
// The whole of the open file fd.
WholeFile readWhole(const Descriptor& fd)
{
    WholeFile file;
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0)
        file.bytes.reserve(static_cast<std::size_t>(info.st_size));
    file.stamp = stampOf(info);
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
    if (file.status != WholeFile::Status::Read)
        file.bytes.clear();
    return file;
}
}

WholeFile ReadWholeFile(const std::string& name)
{
    const Descriptor fd = OpenForReading(name, FileKinds::Regular);
    if (fd.get() < 0) {
        WholeFile file;
        file.status = errno == ENOENT || errno == ENOTDIR ? WholeFile::Status::Missing : WholeFile::Status::Unreadable;
        return file;
    }
    return readWhole(fd);
}

WholeFile ReadOwnFile(const std::string& name)
{
    // Looked at before the open, which acts on a device, and again after, as the name may have
    // changed hands.
    struct stat info {};
    if (!isOwnFile(name))
        return {};
    const Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !isOwn(info))
        return {};
    return readWhole(fd);
}


namespace {
// A new file beside target, with no one's bytes yet; -1 when the folder takes none.
int newFileBeside(const std::string& target, std::string& temp)
{
    temp = target + ".XXXXXX";
    return ::mkostemp(temp.data(), O_CLOEXEC);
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
    Descriptor fd(newFileBeside(target, temp));
    if (fd.get() < 0)
        return old ? Renamed::CannotKeep : Renamed::Failed;
    const bool kept = old ? makeLike(fd.get(), target, *old, 07777, false) && giveFlags(fd.get(), flagsAt(target))
                          : ::fchmod(fd.get(), newFileMode()) == 0;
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
        done.stamp = stampOf(now);
    return fd.close() && syncFolderOf(target) ? Renamed::Done : Renamed::Failed;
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
            const bool ok = (::fremovexattr(fd, accessList) == 0 || errno == ENODATA || errno == ENOTSUP)
                            && ::fchmod(fd, 0600) == 0 && copyBytes(file, fd, size) && ::fsync(fd) == 0
                            && syncFolderOf(m_name);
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
    Descriptor fd(::open(procName(file).c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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
    done.stamp = stampOf(now);
}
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
    const std::string target = kernelPath(file.get());
    if (::fstat(file.get(), &old) != 0 || !S_ISREG(old.st_mode) || target.empty()
        || ::faccessat(AT_FDCWD, procName(file.get()).c_str(), W_OK, AT_EACCESS) != 0)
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

bool WriteOwnFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes,
                  const std::string& like, OwnFile kind)
{
    struct stat there {};
    const bool taken = ::lstat(name.c_str(), &there) == 0;
    if (taken && (kind == OwnFile::New || !isOwn(there))) {
        errno = EEXIST;
        return false;
    }
    if (!taken && errno != ENOENT)
        return false;
    std::string temp;
    Descriptor fd(newFileBeside(name, temp));
    if (fd.get() < 0)
        return false;
    FileSink file(fd.get());
    bool ok = giveModeOf(fd.get(), like) && writeBytes(file) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    // The name was looked at a moment ago: a rename replaces whatever came there since without
    // following it, and a free name must still be free.
    ok = ok && (taken ? ::rename(temp.c_str(), name.c_str()) == 0 : renameToFreeName(temp, name));
    if (!ok) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    return syncFolderOf(name);
}

bool RenameNoReplace(const std::string& oldName, const std::string& newName, const std::string& like)
{
    if (!isOwnFile(oldName))
        return false;
    const Descriptor fd(::open(oldName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    return fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 && isOwn(info) && giveModeOf(fd.get(), like)
           && renameToFreeName(oldName, newName);
}

bool RemoveOwnFile(const std::string& name)
{
    return isOwnFile(name) && ::unlink(name.c_str()) == 0;
}

FileSource::FileSource(const std::string& fileName, FileKinds kinds) : m_fd(OpenForReading(fileName, kinds))
{
}

bool FileSource::seek(std::uint64_t offset)
{
    return ::lseek(m_fd.get(), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::size_t FileSource::read(char* buffer, std::size_t size)
{
    const ssize_t count = RetriedOnSignal([&] { return ::read(m_fd.get(), buffer, size); });
    return count < 0 ? 0 : static_cast<std::size_t>(count);
}
