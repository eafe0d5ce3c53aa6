#include "core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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

// Closes the file when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now: a write-back error may show only here.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some filesystems cannot sync a folder at all; their renames are as durable as they get.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}
}

std::optional<FileStamp> StampOf(const std::string& name)
{
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stampOf(info);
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
    return stampOf(info);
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
    file.stamp = stampOf(info);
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


namespace {
// A new file beside target, with no one's bytes yet; -1 when the folder takes none.
int newFileBeside(const std::string& target, std::string& temp)
{
    temp = target + ".XXXXXX";
    return ::mkostemp(temp.data(), O_CLOEXEC);
}

enum class Renamed { Done, Failed, CannotKeep };

// The new bytes go to a new file that is given everything of the old one first; it takes the
// old name only once it is whole on the disk. CannotKeep, with nothing written, when the new file
// cannot be made or be made what the old one was.
Renamed replaceByRename(const std::string& target, const struct stat* old,
                        const std::function<bool(ByteSink& file)>& writeBytes)
{
    std::string temp;
    Descriptor fd(newFileBeside(target, temp));
    if (fd.get() < 0)
        return old ? Renamed::CannotKeep : Renamed::Failed;
    const bool kept = old ? makeLike(fd.get(), target, *old, 07777, false) : ::fchmod(fd.get(), newFileMode()) == 0;
    if (!kept) {
        fd.close();
        ::unlink(temp.c_str());
        return Renamed::CannotKeep;
    }
    // A full disk may show only here, at the sync, rather than at the write.
    FileSink file(fd.get());
    bool ok = writeBytes(file) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return Renamed::Failed;
    }
    return syncFolderOf(target) ? Renamed::Done : Renamed::Failed;
}

// Whether the disk has room for grow more bytes, where it cannot reserve them.
bool roomFor(int fd, std::int64_t grow)
{
    struct statvfs disk {};
    return grow <= 0 || (::fstatvfs(fd, &disk) == 0 && std::int64_t(disk.f_bavail) * std::int64_t(disk.f_frsize) > grow);
}

// The old file itself takes the new bytes, so its identity stays whatever it is. Its new size is
// reserved first, so a full disk fails there with the old bytes untouched; then the bytes are
// written, reach the disk, and only then is the file cut to their length. A crash midway leaves
// a file partly new; the editor's snapshot beside it holds the text as loaded.
bool writeInPlace(const std::string& target, const struct stat& old,
                  const std::function<bool(ByteSink& file)>& writeBytes)
{
    StringSink bytes;   // the size must be known before the first byte is written
    if (!writeBytes(bytes))
        return false;
    const std::string& all = bytes.bytes();
    const auto size = off_t(all.size());
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat now {};
    if (fd.get() < 0 || ::fstat(fd.get(), &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        return false;
    if (size > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0
        && (errno != EOPNOTSUPP || !roomFor(fd.get(), size - now.st_size)))
        return false;
    for (off_t at = 0; at < size;) {
        const ssize_t put = ::pwrite(fd.get(), all.data() + at, std::size_t(size - at), at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
    }
    if (::fsync(fd.get()) != 0 || ::ftruncate(fd.get(), size) != 0 || ::fsync(fd.get()) != 0)
        return false;
    return fd.close();
}
}

Replaced ReplaceFile(const std::string& name, std::string_view bytes)
{
    return ReplaceFile(name, [bytes](ByteSink& file) { return file.write(bytes); });
}

Replaced ReplaceFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes)
{
    const std::string target = resolvedPath(name);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return {};
    if (exists && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return {};
    // By rename where the new file can be everything the old one was: the old file or the new one
    // is then whole at every moment.
    if (!exists || canReplaceByRename(old)) {
        switch (replaceByRename(target, exists ? &old : nullptr, writeBytes)) {
        case Renamed::Done:
            return {SaveWay::Renamed};
        case Renamed::Failed:
            return {};
        case Renamed::CannotKeep:
            break;
        }
    }
    // In place where a new file would lose something: another name's link to the same file, an
    // owner or group the user may not give, an attribute that cannot be copied, a folder the user
    // may not write.
    return {writeInPlace(target, old, writeBytes) ? SaveWay::InPlace : SaveWay::Failed};
}

bool IsOwnFile(const std::string& name)
{
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

bool WriteOwnFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes,
                  const std::string& like, OwnFile kind)
{
    struct stat there {};
    const bool taken = ::lstat(name.c_str(), &there) == 0;
    if (taken && (kind == OwnFile::New || !IsOwnFile(name))) {
        errno = EEXIST;
        return false;
    }
    if (!taken && errno != ENOENT)
        return false;
    std::string temp;
    Descriptor fd(newFileBeside(name, temp));
    if (fd.get() < 0)
        return false;
    // Never wider than the file it copies: its permission bits, without set-id bits, and where the
    // user may give them its group and access list.
    struct stat original {};
    bool ok = true;
    if (::stat(like.c_str(), &original) == 0) {
        if (!mayGiveGroup(original.st_gid) || !makeLike(fd.get(), like, original, 0777, true))
            ok = narrowedLike(fd.get(), original);
    } else {
        ok = ::fchmod(fd.get(), newFileMode()) == 0;
    }
    FileSink file(fd.get());
    ok = ok && writeBytes(file) && ::fsync(fd.get()) == 0;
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

bool RenameNoReplace(const std::string& oldName, const std::string& newName)
{
    return IsOwnFile(oldName) && renameToFreeName(oldName, newName);
}

bool RemoveOwnFile(const std::string& name)
{
    return IsOwnFile(name) && ::unlink(name.c_str()) == 0;
}

FileSource::FileSource(const std::string& fileName, FileKinds kinds) : m_fd(OpenForReading(fileName, kinds))
{
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileSource::seek(std::uint64_t offset)
{
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::size_t FileSource::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, size);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            return 0;
    }
}
