#include "core/FileAttributes.h"

#include "core/Posix.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {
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

// A copy that cannot be in its file's group, or take its access list, goes without the group's
// bits and without any access list: those would let others in than the file does.
bool narrowedLike(int fd, const struct stat& original)
{
    return DropAccessList(fd) && ::fchmod(fd, original.st_mode & 0707) == 0;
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
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool MayGiveGroup(gid_t group)
{
    if (::geteuid() == 0 || group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    const int got = ::getgroups(count, groups.data());
    return got >= 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

bool MakeLike(int fd, const std::string& path, const struct stat& old, mode_t bits, bool onlyAccessList)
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

bool DropAccessList(int fd)
{
    return ::fremovexattr(fd, accessList) == 0 || errno == ENODATA || errno == ENOTSUP;
}

bool GiveModeOf(int fd, const std::string& like)
{
    struct stat original {};
    if (::stat(like.c_str(), &original) != 0)
        return ::fchmod(fd, NewFileMode()) == 0;
    if (MayGiveGroup(original.st_gid) && MakeLike(fd, like, original, 0777, true))
        return true;
    return narrowedLike(fd, original);
}

int FlagsAt(const std::string& path)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    return fd.get() < 0 ? 0 : flagsOf(fd.get()).value_or(0);
}

bool GiveFlags(int fd, int flags)
{
    const std::optional<int> has = flagsOf(fd);
    if (!has)
        return false;
    if ((*has & userFlags) == (flags & userFlags))
        return true;
    int wanted = (*has & ~userFlags) | (flags & userFlags);
    return ::ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0 && flagsOf(fd).value_or(~flags) == wanted;
}
